/*
 * Holds the program's user-facing French texts keyed by message id, and formats them. Text looks
 * up an id. Format puts a Message's arguments, already text, in place of the printf-style
 * conversions of its text, in order. Sentence ends a text with a period when it has no end mark.
 * The table is built once, on first use, in a function-local static map that every lookup reads.
 */
#include "app/StringTable.h"

#include <map>
#include <string_view>

namespace StringTable {
namespace {

// The map is built on the first call only, and C++ initialises a function-local static once even
// when threads race for it. It is never changed afterwards, so the returned reference serves every
// later lookup. Should an id appear twice in the list, the map keeps the first text, as
// construction from an initializer list skips keys already present.
const std::map<int, std::string>& Entries() {
    // Texts may hold conversions such as %s, %d, %g or %.1lf, and %% for a literal percent sign.
    // Format only uses a conversion's type letter to find where it ends and substitutes the next
    // argument as given. No numeric formatting happens here, so a %g argument must arrive already
    // written as text.
    static const std::map<int, std::string> entries = {
        {kFichiersQes, "Fichiers Velto (*.qes)|*.qes|"},
        {kToutesLesInterviews, "Toutes les interviews"},
        {kAucunRedressement, "Aucun redressement"},
        {kSelectionnerQuestionAutorisee, "Vous devez sélectionner une question autorisée..."},
        {kImpossibleOuvrirFichier, "Impossible d'ouvrir le fichier '%s'..."},
        {kStyleTitre, "Titre %d"},
        {kStyleNormal, "Normal"},
        {kSousTotal, "Sous total %d"},
        {kDossiersDos, "Dossiers Velto (*.dos)|*.dos|"},
        {kSelectionnerQuestion, "Vous devez sélectionner une question..."},
        {kQuestionsCalculees, "Questions calculées"},
        {kIntvw, "Intvw %d"},
        {kInterviews, "Interviews"},
        {kEcraserRedressement, "Souhaitez-vous écraser le redressement existant ?"},
        {kEcraserRecodage, "Souhaitez-vous écraser le recodage existant ?"},
        {kCreerAuMoinsUnItem, "Vous devez créer au moins un item"},
        {kEntrerListeMots, "Vous devez entrer une liste de mots"},
        {kInitialisationCom, "Ne peut pas initialiser la dll COM"},
        {kOui, "Oui"},
        {kNePeutPasCreerTable, "Ne peut pas créer la table..."},
        {kErreurBaseDeDonnees, "Erreur de base de données '%s' dans %s"},
        {kErreurInconnue, "Erreur inconnue dans %s"},
        {kImpossibleOuvrirQuestionnaire, "Impossible d'ouvrir le questionnaire '%s' : %s"},
        {kLectureImpossible, "Lecture impossible de '%s'..."},
        {kQuestionNiveauInaccessible, "Question '%s' dans le niveau '%s' inaccessible"},
        {kVeuillezRecalculerVariables, "Veuillez recalculer les variables"},
        {kInversionDeLaBase, "Inversion de la base"},
        {kEcritureFichierInverse, "Impossible d'écrire le fichier inversé '%s'"},
        {kImpossibleCopierFichier, "Impossible de copier le fichier"},
        {kExportSurQuestionnaireOuvert, "Le fichier '%s' est le questionnaire ouvert : choisissez un autre fichier."},
        {kFormuleChampEtude,
         "La formule du champ d'étude '%s' ne peut pas être calculée : %s (erreur %d à la position %d)."},
        {kRedressementIndisponible, "Le redressement %d ne peut pas être calculé."},
        {kChampsEtudeCrees, "%d champs d'étude ont été créés"},
        {kTraitementInconnu,
         "Ce traitement ne peut pas être calculé : lignes de type %d, colonnes de type %d, traitement de type %d."},
        {kTablesOuvertesAbsentes, "Ce programme ne calcule pas les tableaux de questions ouvertes."},
        {kSelectionnerUneModalite, "Vous devez sélectionner au moins une modalité..."},
        {kSelectionnerUnTraitement, "Vous devez sélectionner au moins un traitement..."},
        {kSelectionnerUneQuestion, "Vous devez sélectionner au moins une question..."},
        {kMemeNombreModalites,
         "Vous devez sélectionner le même nombre de modalités dans chacune des questions..."},
        {kStatistiquesNonNumeriques,
         "Vous avez demandé des statistiques mais certaines des questions ne sont pas numériques..."},
        {kNouveauProfil, "Nouveau profil"},
        {kTitreProfil, "Profil"},
        {kTitreProfilsCroises, "Profils croisés"},
        {kTitreComparaison, "Comparaison"},
        {kSupprimerQuestion, "Souhaitez-vous vraiment supprimer cette question ?"},
        {kSupprimerQuestionUtilisee,
         "Cette question est utilisée par : %s.\nSouhaitez-vous vraiment supprimer cette question ?"},
        {kUtilisateurChampEtude, "champ d'étude '%s'"},
        {kUtilisateurRecodage, "recodage '%s'"},
        {kUtilisateurRedressement, "redressement '%s'"},
        {kUtilisateurQuestionCalculee, "question calculée '%s'"},
        {kChangerNiveau,
         "Cette question n'est pas compatible avec le niveau courant. Voulez-vous changer de niveau ?"},
        {kAideIntrouvable, "Le fichier d'aide '%s' est introuvable."},
        {kFichiersRtf, "Fichiers RTF (*.rtf)|*.rtf|"},
        {kFichiersTextes, "Fichiers textes (*.txt)|*.txt|"},
        {kClasseursExcel, "Classeurs Excel (*.xlsx)|*.xlsx|"},
        {kRemplacerFichier, "Le fichier '%s' existe déjà. Voulez-vous le remplacer ?"},
        {kEntrezUnEntier, "Entrez un entier."},
        {kEntrezEntierCompris, "Entrez un entier compris entre %d et %d."},
        {kEchecCommande, "Échec de la commande."},
        {kImpressionImpossible, "L'impression n'a pas pu commencer."},
        {kMiseEnPageImpression, "Mise en page de l'impression"},
        {kQuestionHorsNiveauCourant, "Cette question n'est pas compatible avec le niveau courant"},
        {kSelectionnerNiveauParent, "Vous devez sélectionner un niveau parent"},
        {kSelectionnerElement, "Vous devez sélectionner un élément..."},
        {kSelectionnerUnCalcul, "Vous devez sélectionner  un calcul..."},
        {kNombreReponsesInvalide,
         "la question '%s' a %d pour nombre de réponses : il en faut au moins une. Le questionnaire est endommagé."},
        {kCodeModaliteEnDouble,
         "la question '%s' a plusieurs modalités de code %d : ses réponses ne peuvent pas être comptées. "
         "Le questionnaire est endommagé."},
        {kCodeQuestionEnDouble,
         "les questions '%s' et '%s' ont le même code %s : leurs réponses ne peuvent pas être distinguées. "
         "Le questionnaire est endommagé."},
        {kInterviewEnDouble, "l'interview %s est enregistrée deux fois dans la table « %s »"},
        {kIterationEnDouble, "l'itération %s de l'interview %s est enregistrée deux fois dans la table « %s »"},
        {kReponseNonEntiere,
         "La question '%s' contient une réponse qui n'est pas un code entier (%s) à l'interview %s : "
         "ses réponses ne peuvent pas être lues."},
        {kReponseNonNumerique,
         "La question '%s' contient une réponse qui n'est pas un nombre fini (%s) à l'interview %s : "
         "ses réponses ne peuvent pas être lues."},
        {kChampReponseAbsent,
         "La question '%s' compte %d réponses, mais la table « %s » n'a pas de champ pour sa réponse %d "
         "(« %s ») : ses réponses ne peuvent pas être lues. Le questionnaire est endommagé : ouvrez-en une "
         "copie intacte."},
        {kReponsesHorsModalites,
         "La question '%s' contient %d réponse(s) dont le code ne correspond à aucune de ses modalités : "
         "elles sont lues comme des réponses absentes."},
        {kValeursHorsRecodage,
         "La question '%s' contient %d réponse(s) qui ne sont aucune des valeurs discrètes de '%s' : elles sont "
         "comptées dans « Non interrogé »."},
        {kQuestionnaireOccupe,
         "Le questionnaire '%s' est utilisé par un autre programme, qui ne l'a pas libéré après quelques "
         "secondes : réessayez plus tard."},
        {kQuestionnaireModifieAilleurs,
         "Le questionnaire '%s' a été modifié par un autre programme depuis son ouverture : ouvrez-le de "
         "nouveau pour que les tableaux portent sur son état actuel."},
        {kQuestionnaireLectureSeule,
         "Le questionnaire '%s' est en lecture seule : il ne peut pas être modifié."},
        {kStyleEvolueSansCalcul, "Le style de ce tableau évolué ne contient aucun calcul : le tableau ne peut pas être calculé."},
        {kTableauEvolueVide,
         "Ce tableau évolué n'a aucune ligne ou aucune colonne : choisissez des modalités dans les profils ou des "
         "calculs de marge dans le style."},
        {kSelectionnerTypeTotal, "Sélectionner un type total"},
        {kStyleModifie, "Ce style a changé. Voulez-vous le sauvegarder ?"},
        {kDefinirUneOperation, "Vous devez définir au moins une opération."},
        {kOuvrirBibliotheque, "Ne peut pas ouvrir le fichier bibliothèque"},
        {kAjoutBibliotheque, "Ajout avec succès à la bibliothèque"},
        {kEcritureBibliotheque, "Le style n'a pas pu être ajouté à la bibliothèque : %s"},
        {kSupprimerOperation, "Êtes-vous sûr de vouloir supprimer cette opération ?"},
        {kSupprimerStyle, "Êtes-vous sûr de vouloir supprimer ce style ?"},
        {kNouveauStyle, "Nouveau style"},
        {kProfilSansQuestion, "Le profil ne contient aucune question : le tableau ne peut pas être calculé."},
        {kProfilQuestionAbsente,
         "La question n°%d du profil n'existe pas dans le questionnaire : le tableau ne peut pas être calculé."},
        {kProfilModaliteAbsente,
         "La modalité de code %d de la question '%s' n'existe pas dans le questionnaire : le tableau ne peut pas "
         "être calculé."},
        {kProfilSansModalite,
         "Aucune modalité n'est choisie pour la question '%s' du profil : le tableau ne peut pas être calculé."},
        {kProfilQuestionNonFermee, "La question '%s' du profil n'est pas une question fermée."},
        {kProfilQuestionNonNumerique, "La question '%s' du profil n'est pas une question numérique."},
        {kProfilQuestionNonOuverte, "La question '%s' du profil n'est pas une question ouverte."},
        {kEcritureFichierImpossible, "Impossible d'écrire le fichier '%s' : %s."},
        {kPartieClasseurIncomplete,
         "la partie '%s' du classeur n'a pas été écrite en entier (le dossier temporaire est peut-être plein)"},
        {kTableauTropGrandClasseur,
         "Le tableau '%s' est trop grand pour une feuille de calcul : %d lignes et %d colonnes au plus."},
        {kNomFeuilleClasseur, "Feuil%d"},
        {kGraphiqueNonDessine, "Le graphique '%s' n'a pas pu être dessiné : le fichier '%s' n'a pas été écrit."},
        {kExportSurDossierOuvert,
         "Le fichier '%s' est celui d'un dossier ouvert dans le programme : choisissez un autre fichier."},
        {kOuvertureFichierImpossible, "Impossible d'ouvrir le fichier '%s' : %s."},
        {kCreationDossierImpossible, "Impossible de créer le dossier '%s' : %s."},
        {kDossierIllisible, "Le fichier '%s' n'est pas un dossier, ou il est endommagé : il n'a pas été ouvert."},
        {kDossierVersionInconnue,
         "Le dossier '%s' a été écrit par une version inconnue du programme : il n'a pas été ouvert."},
        {kEnregistrementDossierImpossible,
         "Impossible d'enregistrer le dossier '%s' : %s. Le fichier précédent est conservé."},
        {kEnregistrementNouveauDossierImpossible, "Impossible d'enregistrer le dossier '%s' : %s."},
        {kDossierElementsNonCalcules,
         "Ces tableaux ne peuvent pas être calculés sur l'enquête ouverte :%s\n\nLe dossier garde leur "
         "définition : ils seront calculés de nouveau quand il sera ouvert sur une enquête où ils peuvent "
         "l'être."},
        {kDossierElementNonCalcule,
         "Ce tableau ne peut pas être calculé sur l'enquête ouverte :%s\n\nLe dossier garde sa "
         "définition : il sera calculé de nouveau quand il sera ouvert sur une enquête où il peut l'être."},
        {kDossierSansRequete, "le tableau n'a pas de définition, il devient un chapitre de ce nom"},
        {kDossierAucunTableau, "le calcul ne donne aucun tableau"},
        {kNomChapitre, "Chapitre %d"},
        {kSupprimerEnregistrements, "Êtes-vous sûr de vouloir supprimer ces enregistrements ?"},
        {kSupprimerSousItems, "Souhaitez-vous supprimer aussi les sous-items ?"},
        {kCopierPressePapiersImpossible, "Ne peut pas copier dans le presse-papiers"},
        {kLirePressePapiersImpossible, "Ne peut pas lire le presse-papiers"},
        {kEnregistrerModificationsDossier, "Enregistrer les modifications de %s ?"},
        {kDossierTableauNonCalcule,
         "Le tableau '%s' n'est pas calculé sur l'enquête ouverte : %s. Le dossier garde sa définition : "
         "il sera calculé de nouveau quand le dossier sera ouvert sur une enquête où il peut l'être."},
        {kDemandeModaliteAbsente,
         "La question '%s' n'a plus la modalité '%s' que compte la demande : ses modalités ont changé "
         "depuis qu'elle a été enregistrée"},
        {kDossierElementsHorsClasseur,
         "Le classeur ne contient que les tableaux du dossier ; ces éléments n'y sont pas :%s"},
        {kDossierTableauDevientChapitre,
         "Le dossier garde la définition de ses tableaux, pas leurs nombres. Le tableau '%s' n'a pas de "
         "définition : il est ajouté, mais à la prochaine ouverture du dossier il ne sera plus qu'un "
         "chapitre de ce nom."},
        {kDossierOuvertesSansRedressement,
         "Le redressement n'a pas été appliqué à %d élément(s) de réponses ouvertes (réponses, "
         "dictionnaire, segments répétés) : ils comptent les occurrences des réponses, sans pondération, "
         "et restent tels quels."},
        {kDossierOuvertesSansNiveau,
         "Le niveau n'a pas été changé pour %d élément(s) de réponses ouvertes (réponses, dictionnaire, "
         "segments répétés) : ils sont calculés au niveau de leur question et restent tels quels."},
        {kDossierCarteNomSeul,
         "La carte '%s' reste dans le dossier tant qu'il est ouvert, mais le fichier du dossier n'en "
         "garde que le nom : à sa prochaine ouverture, elle ne pourra plus être affichée."},
        {kDossierDendrogrammeNomSeul,
         "Le dendrogramme '%s' reste dans le dossier tant qu'il est ouvert, mais le fichier du dossier "
         "n'en garde que le nom : à sa prochaine ouverture, il ne pourra plus être affiché."},
        {kDossierCarteSansContenu,
         "La carte '%s' ne peut pas être affichée : le dossier a été relu d'un fichier, ou la carte "
         "collée, et seul son nom est gardé. Refaites l'analyse et envoyez de nouveau la carte vers le "
         "dossier."},
        {kDossierDendrogrammeSansContenu,
         "Le dendrogramme '%s' ne peut pas être affiché : le dossier a été relu d'un fichier, ou le "
         "dendrogramme collé, et seul son nom est gardé. Refaites la classification et envoyez de "
         "nouveau le dendrogramme vers le dossier."},
        {kFormuleChampEtudeLecture,
         "La formule du champ d'étude '%s' ne peut pas lire ses données : %s (erreur %d à la position %d). %s"},
        {kChampEtudeInconnu, "Le champ d'étude n° %d n'existe plus dans le questionnaire."},
        {kChampEtudeHorsNiveau, "Le champ d'étude '%s' ne peut pas être appliqué au niveau '%s' : %s"},
        {kNiveauInexistant, "ce niveau n'existe pas."},
        {kNiveauSansInterview, "ses enregistrements ne sont rattachés à aucune interview."},
        {kChampEtudeQuestionSupprimee,
         "Le champ d'étude '%s' ne peut pas être appliqué : la question de sa condition %d (code %d) n'est "
         "plus dans le questionnaire. Modifiez ou supprimez cette condition."},
        {kChampEtudeRegroupementSupprime,
         "Le champ d'étude '%s' ne peut pas être appliqué : le regroupement de sa condition %d (question de "
         "code %d, regroupement %d) n'est plus dans le questionnaire. Modifiez ou supprimez cette condition."},
        {kChampEtudeConditionIllisible,
         "Le champ d'étude '%s' ne peut pas être appliqué : sa condition %d sur la question '%s' ne peut pas "
         "être évaluée. %s"},
        {kConditionQuestionNonTestable, "Seule une question fermée ou numérique peut porter une condition."},
        {kConditionTypeInconnu, "Son type de condition (%d) n'existe pas."},
        {kConditionRecodageIllisible, "La définition enregistrée de son recodage est vide ou illisible."},
        {kConditionSelectionIllisible,
         "Sa sélection enregistrée (« %s ») ne se lit pas comme une liste de modalités."},
        {kConditionSansModalite, "Elle ne sélectionne aucune modalité."},
        {kConditionModaliteAbsente,
         "Elle sélectionne la modalité de position %d, que la question n'a pas (elle en a %d)."},
        {kSelectionIllisible, "sélection illisible « %s »"},
        {kSauvegarderModifications, "Souhaitez-vous sauvegarder les modifications ?"},
        {kNomDejaUtilise, "Nom déjà utilisé..."},
        {kSupprimerEnregistrement, "Souhaitez-vous vraiment supprimer cet enregistrement ?"},
        {kNouveauChampEtude, "Nouveau champ d'étude"},
        {kEntrerUnNom, "Vous devez entrer un nom"},
        {kConditionAutreNiveauRequise,
         "Vous devez avoir au moins une condition pointant sur un autre niveau..."},
        {kUneSeuleConditionAutreNiveau, "Vous ne pouvez avoir qu'une seule condition dans un autre niveau..."},
        {kEntrerUnNombre, "Vous devez entrer un nombre..."},
        {kSelectionsSuivies,
         "Le recodage '%s' a changé ses modalités. Ces définitions suivent les modalités "
         "qu'elles sélectionnaient (une modalité supprimée n'est plus sélectionnée) :\n%s"},
        {kChampEtudeSuivi, "champ d'étude '%s'"},
        {kRedressementSuivi, "redressement '%s'"},
        {kRecodageSuivi, "recodage '%s'"},
        {kChampEtudeSansSelection,
         "champ d'étude '%s' : une de ses conditions ne sélectionne plus aucune modalité ; il sera refusé tant "
         "qu'elle n'est pas définie à nouveau"},
        {kRedressementObjectifsARedefinir,
         "redressement '%s' : une modalité de ses objectifs a été supprimée ou ajoutée ; ses objectifs doivent "
         "être définis à nouveau"},
        {kRecodageSousTotalVide,
         "recodage '%s' : son sous-total '%s' n'avait plus de modalité et en a été retiré"},
        {kQuestionSupprimee, "Question supprimée (code %d)"},
        {kQuestionRecodeeSupprimee, "Question supprimée (code %d, recodage %d)"},
        {kCopieBoucleSansIteration,
         "Aucun champ d'étude n'a été créé : la question '%s' n'a pas de copie par itération de sa boucle "
         "au niveau des interviews."},
        {kCopieBoucleEchouee, "Aucun champ d'étude n'a été créé : %s"},
        {kNomChampEtudeReserve, "Le nom '%s' désigne toutes les interviews : donnez un autre nom à ce champ d'étude."},
        {kNomRedressementReserve,
         "Le nom '%s' désigne l'absence de redressement : donnez un autre nom à ce redressement."},
        {kNomChampEtudeAmbigu,
         "Le nom '%s' désigne à la fois %s. Donnez à chacun de ces champs d'étude un nom qu'il soit seul à "
         "porter."},
        {kNomRedressementAmbigu,
         "Le nom '%s' désigne à la fois %s. Donnez à chacun de ces redressements un nom qu'il soit seul à "
         "porter."},
        {kToutesLesInterviewsDesignees, "l'ensemble des interviews"},
        {kChampEtudeDefiniPar, "le champ d'étude « %s »"},
        {kChampEtudeSansCondition, "un champ d'étude sans condition"},
        {kAucunRedressementDesigne, "l'absence de redressement"},
        {kRedressementSur, "le redressement sur %s"},
        {kRedressementSansCible, "un redressement sans cible"},
        {kEnumerationEt, "%s et %s"},
        {kChampsEtudeCreesRenommes,
         "%d champs d'étude ont été créés. Ces noms étaient déjà pris et ont été changés : %s."},
        {kNomRemplace, "'%s' devient '%s'"},
        {kNomDejaUtiliseAutrementEcrit,
         "Nom déjà utilisé : '%s'. Les majuscules et les blancs au début ou à la fin ne distinguent pas "
         "deux noms."},
        {kNomQuestionEmploye,
         "Le nom '%s' figure déjà dans : %s.\nCes définitions porteront désormais sur cette question. "
         "Souhaitez-vous continuer ?"},
        {kModifierQuestionUtilisee,
         "Cette question est utilisée par : %s.\nSouhaitez-vous enregistrer la modification ?"},
        {kQuestionHorsNiveau, "La question '%s' n'est pas compatible avec le niveau '%s'."},
        {kQuestionSansReponseParInterview, "La question '%s' n'a pas une réponse par interview."},
        {kQuestionSansValeurParInterview, "La question '%s' n'a pas une valeur par interview."},
        {kRedressementInconnu, "Le redressement n° %d n'existe plus dans le questionnaire."},
        {kRedressementDefinitionEndommagee,
         "Le redressement '%s' ne peut pas être calculé : sa définition enregistrée est endommagée. "
         "Définissez de nouveau ses objectifs."},
        {kRedressementSansInterview,
         "Le redressement '%s' ne peut pas être calculé : le questionnaire n'a aucune interview."},
        {kRedressementTotalNegatif,
         "Le redressement '%s' ne peut pas être calculé : son nombre d'interviews doit être positif."},
        {kRedressementObjectifSupprime,
         "Le redressement '%s' ne peut pas être calculé : la question d'un de ses objectifs (code %d) "
         "n'est plus dans le questionnaire. Modifiez ou supprimez cet objectif."},
        {kRedressementObjectifRegroupementSupprime,
         "Le redressement '%s' ne peut pas être calculé : le regroupement d'un de ses objectifs "
         "(question de code %d, regroupement %d) n'est plus dans le questionnaire. Modifiez ou "
         "supprimez cet objectif."},
        {kRedressementObjectifInutilisable,
         "Le redressement '%s' ne peut pas être calculé : son objectif sur la question '%s' ne peut "
         "pas être évalué : elle n'est plus une question fermée à une seule réponse. Modifiez ou "
         "supprimez cet objectif."},
        {kRedressementObjectifIllisible,
         "Le redressement '%s' ne peut pas être calculé : son objectif sur la question '%s' ne peut "
         "pas être évalué. %s"},
        {kRedressementPoidsInitialSupprime,
         "Le redressement '%s' ne peut pas être calculé : sa question de poids initial (code %d) n'est "
         "plus dans le questionnaire. Choisissez-en une autre, ou aucune."},
        {kRedressementPoidsInitialRegroupementSupprime,
         "Le redressement '%s' ne peut pas être calculé : le regroupement de sa question de poids "
         "initial (question de code %d, regroupement %d) n'est plus dans le questionnaire. "
         "Choisissez-en une autre, ou aucune."},
        {kRedressementPoidsInitialIllisible,
         "Le redressement '%s' ne peut pas être calculé : sa question de poids initial '%s' ne peut "
         "pas être lue. %s"},
        {kRedressementPoidsInitialInvalide,
         "Le redressement '%s' ne peut pas être calculé : sa question de poids initial '%s' a des "
         "valeurs négatives ou manquantes."},
        {kRedressementPoidsInitialNul,
         "Le redressement '%s' ne peut pas être calculé : les poids initiaux donnés par sa question "
         "'%s' sont tous nuls."},
        {kRedressementObjectifsNonPositifs,
         "Le redressement '%s' ne peut pas être calculé : les valeurs désirées de la question '%s' "
         "doivent être des nombres positifs ou nuls, de somme non nulle."},
        {kRedressementValeurDesireeManquante,
         "Le redressement '%s' ne peut pas être calculé : la question '%s' n'a pas de valeur désirée "
         "pour sa modalité '%s'. Ses objectifs doivent être définis à nouveau."},
        {kValeurDesireeManquante, "La question '%s' n'a pas de valeur désirée pour sa modalité '%s'."},
        {kRedressementObjectifsMalTotalises,
         "Le redressement '%s' ne peut pas être calculé : les valeurs désirées de la question '%s' "
         "totalisent %s au lieu de %s. Ses objectifs doivent être définis à nouveau."},
        {kRedressementModaliteSansInterview,
         "Le redressement '%s' ne peut pas être calculé : aucune interview n'a répondu à la question "
         "'%s' par sa modalité '%s', dont la valeur désirée ne peut pas être atteinte."},
        {kRedressementRetenuAuMaximum,
         "Le redressement ne converge pas : les objectifs fixés pour la question '%s' demandent des "
         "poids de plus de %s fois le poids moyen, où ils sont retenus (réglage « MaxWeight »)..."},
        {kRedressementRetenuAuMinimum,
         "Le redressement ne converge pas : les objectifs fixés pour la question '%s' demandent des "
         "poids de moins de %s fois le poids moyen, où ils sont retenus (réglage « MinWeight »)..."},
        {kEntrerNombreEntre, "Vous devez entrer un nombre entre %g et %g..."},
        {kCaracteresMaximum, "%d caractères maximum..."},
        {kSelectionnerFichierDifferent, "Vous devez sélectionner un fichier différent de celui de la base ouverte..."},
        {kInversionEchouee, "L'inversion de la base a échoué : %s"},
        {kInversionNiveauEchouee, "L'inversion de la base a échoué au niveau '%s' : %s"},
        {kInversionQuestionEchouee, "L'inversion de la base a échoué à la question '%s' : %s"},
        {kEntrerNombrePositif, "Vous devez entrer un nombre positif..."},
        {kNouveauRedressement, "Nouveau redressement"},
        {kImpossibleSupprimerItem, "Impossible de supprimer cet item..."},
        {kQuestionCorrespondante, "Sélectionner la question correspondant à '%s'"},
        {kRedressementNonConvergentLegende, "%s (le redressement ne converge pas)"},
        {kRedressementNeConvergePas,
         "Le redressement ne converge pas, probablement à cause des objectifs fixés pour la question '%s'..."},
        {kObjectifsMalTotalises,
         "Les valeurs désirées de la question '%s' totalisent %s au lieu de %s."},
        {kPoidsInitialInvalide,
         "La question de poids initial '%s' a des valeurs négatives ou manquantes."},
        {kAucuneQuestion, "Aucune"},
        {kPasAssezDeMemoire, "Pas assez de mémoire"},
        {kIndividusDepartImpossibles, "Impossible de sélectionner les individus de départ : augmenter le nombre "
                                      "d'interviews actifs ou diminuer le nombre de groupes"},
        {kTypologieSansConvergence, "La typologie ne se stabilise pas : les groupes changent encore après %d itérations."},
        {kClassificationImpossible, "Classification impossible : des distances ne peuvent pas être calculées."},
        {kClassificationHierarchique, "Classification hiérarchique"},
        {kGroupeNumero, "Groupe %d"},
        {kTypologie, "Typologie"},
        {kAuMoinsTroisFormes, "Vous devez sélectionner au moins 3 formes..."},
        {kQuestionAExpliquerDeuxModalites,
         "La question à expliquer '%s' doit avoir au moins deux modalités : l'analyse ne peut pas être faite."},
        {kEntrerLibelleQuestion, "Entrer le libellé de la question :"},
        {kAuMoinsModalitesActives, "Vous devez sélectionner au moins %d modalités actives..."},
        {kTropDeNonReponses, "Trop de non-réponses ... Impossible de créer la matrice..."},
        {kErreurInconnueRegression, "Erreur inconnue"},
        {kMatriceNonInversible,
         "La matrice ne peut être inversée. Augmentez le nombre d'interviews ou diminuez le nombre de variables"},
        {kValeursPropresNonNumeriques,
         "Les valeurs propres ne peuvent pas être calculées : la matrice contient une valeur qui n'est pas un nombre."},
        {kValeursPropresSansConvergence,
         "Le calcul des valeurs propres ne converge pas : l'analyse est interrompue."},
        {kCelluleManquante, "La cellule de la ligne %d et de la colonne %d est une valeur manquante : l'analyse est impossible."},
        {kValeursTropGrandes,
         "Les valeurs sont trop grandes pour ce calcul : leurs carrés ou leurs produits dépassent le plus grand "
         "nombre que l'ordinateur représente."},
        {kCelluleNegative,
         "La cellule de la ligne %d et de la colonne %d est négative : l'analyse des correspondances est impossible."},
        {kVariablesCalculeesDefectueuses,
         "Des variables calculées ne peuvent pas être reconstruites telles qu'elles ont été enregistrées :\n%s"},
        {kVariableTypeInconnu, "'%s' : type de variable inconnu (%d), la question n'a aucune modalité."},
        {kVariableDefinitionIncoherente,
         "'%s' : la définition donne %d éléments pour %d libellés, la question n'a aucune modalité."},
        {kVariableQuestionAbsente,
         "'%s' : la question de code %d n'existe plus, la variable ne peut plus être recalculée."},
        {kVariableCodeEnDouble, "'%s' : plusieurs modalités ont le code %d, seule la première est gardée."},
        {kVariableElementIllisible, "'%s' : l'élément '%s' de la définition ne peut pas être lu."},
        {kEffectif, "Effectif"},
        {kModaliteDejaSelectionnee,
         "Cette modalité est déjà sélectionnée. Souhaitez-vous l'ajouter dans un autre sous total ?"},
        {kAucuneModaliteSelectionnee, "Aucune modalité sélectionnée..."},
        {kSousTotalSansModalite, "Le sous-total n'a pas de modalité attachée..."},
        {kModaliteSansSousItems, "Une modalité ne peut avoir de sous-items..."},
        {kEntrerUnLibelle, "Vous devez entrer un libellé..."},
        {kLibelleDejaUtilise, "Ce libellé est déjà utilisé... Veuillez en changer."},
        {kIntervalles, "Intervalles"},
        {kMoinsDe, "Moins de %g %s"},
        {kPlusDe, "Plus de %g %s"},
        {kDeA, "De %g à %g %s"},
        {kNombreIntervallesDesire, "Nombre d'intervalles désiré :"},
        {kBornes, "Bornes"},
        {kOuMoins, "%g ou moins %s"},
        {kOuPlus, "%g ou plus %s"},
        {kAuMoinsUneBorne, "Vous devez entrer au moins une borne..."},
        {kBornesDifferentes, "Les bornes doivent être différentes..."},
        {kAuMoinsUnIntervalle, "Vous devez avoir au moins un intervalle..."},
        // The French "à", as in the recoded question's own caption.
        {kDeADate, "De %s à %s"},
        {kAvant, "Avant %s"},
        {kAvantInclus, "Avant %s (inclus)"},
        {kApresInclus, "Après %s (inclus)"},
        {kApres, "Après %s"},
        {kDateNonValide, "Vous devez entrer une date valide..."},
        {kPasDisponible, "Pas disponible"},
        {kAuMoinsTroisInterviews, "Vous devez sélectionner au moins 3 interviews..."},
        {kAuMoinsDeuxLignesActives, "Vous devez sélectionner au moins 2 lignes actives..."},
        {kAuMoinsDeuxColonnesActives, "Vous devez sélectionner au moins 2 colonnes actives..."},
        {kSelectionnerQuestionsEnLigne, "Vous devez sélectionner des questions en ligne"},
        {kSelectionnerQuestionsEnColonne, "Vous devez sélectionner des questions en colonne"},
        {kSeuilsDecroissants, "Les seuils doivent être décroissants"},
        {kAuMoinsDeuxExplicatives, "Vous devez sélectionner au moins 2 colonnes actives..."},
        {kTitreCoefficients, "Coefficients"},
        {kTitreResultatsParInterview, "Résultats par interview"},
        {kVerdictIndependance, "En refusant l'hypothèse, vous avez %.1lf %% de chances de vous tromper."},
        {kTestIndependanceImpossible,
         "Test impossible : il faut au moins deux modalités non vides en ligne et en colonne."},
        {kTableauxCroisesSignificatifs, "Tableaux croisés significatifs"},
        {kRegressionLineaireMultiple, "Régression linéaire multiple"},
        {kNomTableauCroise, "%s x %s"},
        {kConstante, "Constante"},
        {kEcartType, "Ecart-type"},
        {kProbabilite, "Probabilité"},
        {kObserve, "Observé"},
        {kTheorique, "Théorique"},
        {kEcartRelatif, "Ecart relatif"},
        {kOngletEffectif, "Effectif"},
        {kOngletProfilsLignes, "Profils lignes"},
        {kOngletProfilsColonnes, "Profils colonnes"},
        {kOngletContribution, "Contribution au Khi 2"},
        {kOngletEffectifIndependance, "Effectif à l'indépendance"},
        {kAucunAxe, "Aucun axe ne porte d'inertie : il n'y a rien à représenter."},
        {kEcritureVariableImpossible, "La variable '%s' n'a pas pu être créée : %s"},
        {kAnalyseComposantesPrincipales, "Analyse en composantes principales"},
        {kAnalyseCorrespondancesMultiples, "Analyse des correspondances multiples"},
        {kCreationVariable, "Création de la variable"},
        {kOuverteHorsNiveauInterview,
         "La question '%s' n'est pas posée une fois par interview : ses réponses ouvertes ne peuvent pas être analysées."},
        {kOuverteLectureImpossible, "Les réponses ouvertes de la question '%s' ne peuvent pas être lues : %s"},
        {kOuverteCacheImpossible,
         "Les fichiers du dictionnaire de la question '%s' ne peuvent pas être enregistrés dans le dossier '%s' : "
         "le dictionnaire et les segments sont calculés sans être conservés."},
        {kLemmesIllisibles,
         "Les lemmes de la question '%s' n'ont pas pu être lus dans le fichier '%s' : il a été mis de côté sous le "
         "nom '%s'."},
        {kLemmesIllisiblesLaisses,
         "Les lemmes de la question '%s' n'ont pas pu être lus dans le fichier '%s', qui ne peut pas être mis de "
         "côté : il est laissé tel quel et aucun lemme ne sera enregistré par-dessus."},
        {kLemmesNonEnregistres,
         "Les lemmes de la question '%s' ne peuvent pas être enregistrés dans le fichier '%s' : la modification est "
         "annulée."},
        {kRelireSupprimeLemme,
         "Relire les réponses de la question '%s' supprime son lemme '%s' : il ne pourra pas être retrouvé. "
         "Voulez-vous continuer ?"},
        {kRelireSupprimeLemmes,
         "Relire les réponses de la question '%s' supprime ses %s lemmes (%s) : ils ne pourront pas être "
         "retrouvés. Voulez-vous continuer ?"},
        {kRelireSupprimeLemmesIllisibles,
         "Relire les réponses de la question '%s' supprime le fichier de ses lemmes '%s', qui ne peut pas être "
         "lu : les lemmes qu'il contient ne pourront pas être retrouvés. Voulez-vous continuer ?"},
        {kDictionnaireDe, "Dictionnaire de '%s'"},
        {kInventaireSegmentsDe, "Inventaire des segments répétés de '%s'"},
        {kNumeroInterview, "Numéro d'interview"},
        {kVisualisationReponses, "Visualisation des réponses de '%s'"},
        {kVisualisationDesReponses, "Visualisation des réponses"},
        {kValeurTest, "Valeur test"},
        {kOccPartie, "Occ. partie"},
        {kOccCorpus, "Occ. corpus"},
        {kDistance, "Distance"},
        {kFormesSpecifiques, "Formes spécifiques"},
        {kReponsesCaracteristiques, "Réponses caractéristiques"},
        {kRecalculSegments, "Calcul des segments répétés..."},
        {kConcordanceDe, "Concordance de '%s'"},
        {kBibliothequeMotsOutilsImpossible, "La bibliothèque des mots outils '%s' ne peut pas être modifiée : %s"},
        {kSaisieMotOutil, "Mot outil :"},
        {kEnleverMotsOutils, "Êtes-vous sûr de vouloir enlever ce(s) mot(s) de la liste des mots outils ?"},
        {kBibliothequeMotsOutilsIllisible, "La bibliothèque des mots outils '%s' ne peut pas être lue : %s"},
        {kMotsOutilsNonEnleves,
         "Les mots outils ne peuvent pas être enlevés : la bibliothèque '%s' ne peut pas être lue (%s)."},
        {kBibliothequeRemplacee,
         "La bibliothèque '%s' que nomme Velto.ini n'existe pas : la bibliothèque '%s' est utilisée à sa place."},
        {kBibliothequeSansTableMotsOutils, "elle n'a pas de table des mots outils (\"MotVide\")"},
        {kBibliothequeTableMotsOutilsIncomplete,
         "sa table des mots outils (\"MotVide\") n'a pas la forme attendue (le champ \"Libelle\" et son index)"},
        {kBibliothequeSansDossierReglages, "le dossier des réglages du programme n'est pas connu"},
        {kBibliothequeDossierNonInscriptible, "la bibliothèque ne peut pas être créée dans le dossier '%s'"},
        {kBibliothequeMotsOutilsSansDossier,
         "La bibliothèque des mots outils ne peut pas être créée : le dossier des réglages du programme n'est pas connu."},
        {kVeltoIniIllisible, "le fichier '%s' qui nomme la bibliothèque ne peut pas être lu : %s"},
        {kBibliothequeMotsOutilsInconnue, "La bibliothèque des mots outils n'est pas connue, car %s"},
        {kMotsOutilsNonEnlevesInconnue, "Les mots outils ne peuvent pas être enlevés, car %s."},
        {kReglagesIllisibles,
         "Les réglages du programme ne peuvent pas être lus dans le fichier '%s' : %s. Le programme démarre avec "
         "ses réglages par défaut ; ceux que vous changerez ne seront pas enregistrés dans ce fichier."},
        {kLibelleSansBarre, "Vous ne pouvez utiliser le caractère |"},
        {kLibelleSansBarreNiArobase, "Vous ne pouvez utiliser les caractères suivants | et @"},
        {kVariableSansCalcul, "'%s' : les réponses de cette variable ne peuvent pas être calculées à partir de sa définition."},
        {kDeuxQuestionsAModalites, "Vous devez sélectionner deux questions à modalité..."},
        {kVariableNombreReponses, "'%s' : le nombre de réponses enregistré (%d) est remplacé par 1."},
        // The script language of computed variables.
        {kScriptValeurNumeriqueInvalide, "Valeur numérique non valide"},
        {kScriptCaractereInattendu, "Caractère inattendu..."},
        {kScriptManqueFinQuestion, "Manque délimiteur de fin de question"},
        {kScriptQuestionInexistante, "La question '%s' n'existe pas"},
        {kScriptQuestionInutilisable, "Question '%s' inutilisable pour script..."},
        {kScriptManqueParentheseFermante, "Il manque une parenthèse fermante"},
        {kScriptParentheseInattendue, "Parenthèse inattendue"},
        {kScriptSiInattendu, "SI inattendu en milieu d'expression"},
        {kScriptFinSiAttendu, "FINSI attendu en fin de SI"},
        {kScriptAlorsAttendu, "ALORS attendu en fin de SI ou SINONSI"},
        {kScriptUnSeulSinon, "Il ne peut y avoir que 1 seul SINON"},
        {kScriptErreurSyntaxe, "Erreur de syntaxe"},
        {kScriptAmbigu, "Ambigu. Parenthésez votre expression"},
        {kScriptComparateurInattendu, "Comparateur inattendu"},
        {kScriptOperateurInattendu, "Opérateur inattendu"},
        {kScriptOperateurLogiqueInattendu, "Opérateur logique inattendu"},
        {kScriptAdditionImpossible, "Vous ne pouvez additionner ces 2 valeurs"},
        {kScriptSoustractionImpossible, "Vous ne pouvez soustraire ces 2 valeurs"},
        {kScriptMultiplicationImpossible, "Vous ne pouvez multiplier ces 2 valeurs"},
        {kScriptDivisionImpossible, "Vous ne pouvez diviser ces 2 valeurs"},
        {kScriptComparaisonImpossible, "Vous ne pouvez comparer ces deux valeurs"},
        {kScriptLogiqueSurNombres, "Les opérateurs logiques ne peuvent s'effectuer que sur des nombres"},
        {kScriptExpressionVide, "Expression vide"},
        {kScriptPasErreur, "Pas d'erreur"},
        {kVariableSansReponse, "La variable '%s' ne donne aucune réponse : elle n'est pas créée."},
        {kRecalculImpossible, "Ne peut pas recalculer question '%s'..."},
        {kNon, "Non"},
        {kSelectionnerChampEtude, "Vous devez sélectionner un champ d'étude..."},
        {kNonImplemente, "Non disponible pour une question ouverte"},
        {kPasDansUneBoucle, "Les questions ne font pas partie d'une boucle."},
        {kAucuneModaliteDefinie, "Aucune modalité définie..."},
        {kItemSansModaliteLiee, "Cet item n'a pas de modalité liée..."},
        {kRegrouperNonReponses, "Souhaitez-vous regrouper les 'non-réponse' ensemble ?"},
        {kNonReponse, "Non réponse"},
        {kNonInterroge, "Non interrogé"},
        {kChoisirTypeVariable, "Vous devez choisir un type de variable..."},
        {kCroisementAvecElleMeme, "Vous ne pouvez pas croiser une question avec elle-même..."},
        {kQuestionDejaPresente, "La question est déjà présente..."},
        {kNombreModalitesDifferent,
         "Les questions n'ont pas le même nombre de modalités... Souhaitez-vous ajouter la question quand même ?"},
        {kAucuneQuestionSelectionnee, "Aucune question sélectionnée..."},
        {kRedressementLibelle, "Redressement"},
        {kChampsNonCrees, "Ne peut pas créer les champs... si la base est inversée, vous pourrez lire les données"},
        {kSelectionnerRedressement, "Vous devez sélectionner un redressement..."},
        {kChampDejaSelectionne, "Ce champ est déjà sélectionné. Souhaitez-vous l'ajouter dans un autre sous total ?"},
        {kChampSansSousItems, "Un champ ne peut avoir de sous-items..."},
        {kUneSeuleModaliteAutre, "Vous ne pouvez avoir qu'une seule modalité de type 'Autre'..."},
        {kCreerModaliteAutre, "Souhaitez-vous créer une modalité de type 'Autre' ?"},
        {kAutre, "Autre"},
        {kSelectionnerQuestionOuverte, "Vous devez sélectionner une question ouverte..."},
        {kQuestionNiveauInterviews, "La question doit être au niveau 'interviews'..."},
        {kFichierAutreEncodage,
         "Le fichier '%s' n'est pas lisible : il est écrit dans un autre encodage (UTF-16 ?). Enregistrez-le en "
         "UTF-8 ou en Windows-1252."},
        {kFichierLigneMalformee,
         "Le fichier '%s' est mal formé à la ligne %s : un code postal doit être suivi de ses codes de "
         "classification, séparés par des tabulations."},
        {kFichierLibellesVide,
         "Le fichier de libellés '%s' ne contient aucune ligne 'code<tabulation>libellé'."},
        {kFichiersCodesPostauxNonDefinis,
         "Les fichiers de la classification des codes postaux ne sont pas indiqués dans les réglages (section "
         "'Postcode', clés 'PostcodePath' et 'LabelPath1' à 'LabelPath3')."},
        {kMotsAbsentsDesReponses,
         "Variable '%s' : aucune réponse ne contient ces mots ou segments, qui ne codent aucune interview : %s."},
        {kStatrunUtilisationAnalyses,
         "utilisation : statistics-run pca|ca|mca|kmeans|hac ENTRÉE [options]\n"
         "  ENTRÉE.csv : --columns A-B [--extra-columns C-D] [--rows E-F] (numéros à partir de 1 ; les lignes "
         "hors de --rows sont illustratives)\n"
         "  ENTRÉE.qes : --questions NOM,... [--extra-questions NOM,...] (pca : numériques, mca : fermées)\n"
         "  --axes N   nombre d'axes imprimés (2 par défaut)\n"
         "  --digits N chiffres significatifs des nombres imprimés (9 par défaut, 17 au plus)\n"
         "  kmeans, hac : --data numeric|closed (numeric par défaut) --groups K [--seed S]\n"
         "    kmeans : [--stability N] (graines 0 à N, la meilleure gardée) ; hac : [--start K] (partition de "
         "départ en K groupes)\n"},
        {kStatrunUtilisationTests,
         "utilisation : statistics-run regression|chi2 ENTRÉE [options]\n"
         "  regression ENTRÉE.csv : --target N --columns A-B [--rows E-F] (numéros à partir de 1 ; les lignes hors "
         "de --rows sont illustratives)\n"
         "  regression ENTRÉE.qes : --target NOM --questions NOM,... [--missing 0|1|2]\n"
         "  chi2 ENTRÉE.csv : les cellules sont les effectifs du tableau\n"
         "  chi2 ENTRÉE.qes : --rows NOM --columns NOM [--weighting NOM]\n"
         "  --digits N chiffres significatifs des nombres imprimés (9 par défaut, 17 au plus)\n"},
        {kCsvGuillemetOuvert, "Dans le fichier '%s', à la ligne %s, un guillemet n'est pas refermé."},
        {kCsvNombreDeChamps, "Dans le fichier '%s', la ligne %s a %s champs alors que la première ligne en a %s."},
        {kCsvIllisible, "Le fichier '%s' ne peut pas être lu : %s."},
        {kCsvFichierVide, "Le fichier '%s' est vide : sa première ligne doit nommer les colonnes."},
        {kCsvSansLigne, "Le fichier '%s' n'a aucune ligne après celle des noms de colonnes."},
        {kCsvCelluleNonNombre,
         "Dans le fichier '%s', à la ligne %s, la colonne %s (%s) ne contient pas un nombre : '%s'."},
        {kCsvExplicativeManquante,
         "Dans le fichier '%s', à la ligne %s, la colonne %s (%s) n'a pas de valeur : une valeur explicative ne "
         "peut pas manquer."},
        {kCsvEffectifManquant,
         "Dans le fichier '%s', à la ligne %s, la colonne %s (%s) n'a pas de valeur : un effectif ne peut pas "
         "manquer."},
        {kCsvEffectifNegatif,
         "Dans le fichier '%s', à la ligne %s, la colonne %s (%s) contient un effectif négatif : '%s'."},
        {kCsvColonneAbsente,
         "L'option --%s nomme la colonne %s, mais le fichier '%s' n'a que %s colonnes après celle des noms de "
         "lignes."},
        {kCsvLigneAbsente,
         "L'option --rows nomme la ligne %s, mais le fichier '%s' n'a que %s lignes après celle des noms de "
         "colonnes."},
        {kCsvEffectifsTropGrands,
         "Les effectifs du fichier '%s' sont trop grands : leur total ou leur khi 2 dépasse le plus grand nombre "
         "que l'ordinateur représente."},
        {kStatrunDeuxLignesActives, "L'analyse demande au moins deux lignes actives : une seule ne donne aucun axe."},
        {kStatrunDeuxColonnesActives, "L'analyse demande au moins deux colonnes actives."},
        {kStatrunQuestionAbsente, "Le questionnaire n'a pas de question '%s'."},
        {kStatrunQuestionNonNumerique, "La question '%s' n'est pas une question numérique."},
        {kStatrunQuestionNonFermee, "La question '%s' n'est pas une question fermée."},
        {kStatrunRedressementAbsent, "Le questionnaire n'a pas de redressement '%s'."},
        {kStatrunTropDeGroupes,
         "La classification ne peut pas donner %s groupes : elle ne regroupe que %s éléments."},
        {kStatrunDepartTropPetit,
         "La partition de départ n'a que %s groupe(s) (--start) : elle ne peut pas donner %s groupes (--groups)."},
        {kCsvFichierRefuse, "Dans le fichier '%s' : %s"},
        {kCsvLigneRefusee, "Dans le fichier '%s', à la ligne %s : %s"},
        {kStatrunOptionHorsBornes, "L'option --%s attend un nombre entier de %s à %s, et non '%s'."},
        {kOutilAttention, "attention : %s"},
        {kOutilErreur, "erreur : %s"},
        {kOutilQuestionNon, "réponse Non à la question : %s"},
        {kOutilSortieNonEcrite, "Les résultats n'ont pas pu être écrits en entier sur la sortie."},
        {kOutilSortieNonEcriteRaison, "Les résultats n'ont pas pu être écrits en entier sur la sortie : %s."},
        {kQesrunUtilisation,
         "utilisation : qesrun QUESTIONNAIRE.qes REQUÊTE [EXPORTS]\n"
         "              qesrun QUESTIONNAIRE.qes --archive FICHIER [EXPORTS]\n"
         "REQUÊTE est le texte décrit dans docs/request-format.md ; FICHIER contient une requête enregistrée.\n"
         "EXPORTS : --rtf FICHIER, --xlsx FICHIER, --txt FICHIER écrivent tous les tableaux dans FICHIER ;\n"
         "          --one-sheet-per-table met chaque tableau du classeur sur une feuille à lui.\n"},
        {kQesrunRequeteIllisible, "Le fichier de requête '%s' ne peut pas être lu : %s."},
        {kQesrunRequeteRefusee, "Requête '%s' : %s"},
        {kQesrunRequeteRefuseeLigne, "Requête '%s', ligne %s : %s"},
        {kOutilQuestionnaireNonOuvert, "Le questionnaire '%s' ne peut pas être ouvert."},
        {kQesrunTableauNonCalcule, "Tableau non calculé : %s"},
        {kQesrunAucunTableau, "La requête n'a produit aucun tableau."},
        {kQesrunFichierTropGrand, "il dépasse %s octets, plus qu'aucune requête"},
        {kQesrunArchiveIllisible, "la requête enregistrée ne peut pas être lue : %s."},
        {kQesrunArchivePlusieurs, "le fichier contient plus d'une requête."},
        {kQesrunArchiveInvalide, "la requête nomme une partie que le questionnaire n'a pas."},
        {kReqCleInconnue, "la clé '%s' n'existe pas (clés : %s)."},
        {kReqCleRepetee, "la clé '%s' est déjà donnée à la ligne %s."},
        {kReqCleSansValeur, "la clé '%s' attend une valeur."},
        {kReqCleManquante, "la requête n'a pas de clé '%s'."},
        {kReqTypeDemandeCle, "le type %s demande la clé '%s'."},
        {kReqTypeSansCle, "le type %s ne prend pas la clé '%s'."},
        {kReqTypeDemandeStyle, "le type %s demande au moins une ligne 'style'."},
        {kReqTypeUnMot, "la clé 'type' attend un seul nom ou code."},
        {kReqTypeInconnu, "le type '%s' n'existe pas ou n'est pas pris en charge (types : %s)."},
        {kReqQuestionInconnue, "la question '%s' n'existe pas."},
        {kReqQuestionNonNumerique,
         "la question '%s' n'est pas une question numérique, or la clé '%s' du type %s en demande une."},
        {kReqQuestionNonFermee,
         "la question '%s' n'est pas une question fermée, or la clé '%s' du type %s en demande une."},
        {kReqQuestionNonOuverte,
         "la question '%s' n'est pas une question ouverte, or la clé '%s' du type %s en demande une."},
        {kReqSansRegroupement,
         "la question '%s' n'a pas de regroupement de ses modalités, or la clé '%s' du type %s demande une "
         "question recodée en sous-totaux."},
        {kReqQuestionSeule, "la clé '%s' du type %s prend une question seule."},
        {kReqStatistiqueInconnue, "la statistique '%s' n'existe pas."},
        {kReqStatistiquesMixte, "les lignes de statistiques comme '%s' sont réservées au type mixte."},
        {kReqModaliteInconnue, "la question '%s' n'a pas de modalité %s."},
        {kReqLigneInvalide, "'%s' n'est ni un code de modalité, ni 'total', ni 'stat:CODE'."},
        {kReqProfilNonFermee,
         "la question '%s' n'est pas une question fermée, or ce profil ne prend que des questions fermées."},
        {kReqProfilNonNumerique,
         "la question '%s' n'est pas une question numérique, or ce profil ne prend que des questions "
         "numériques."},
        {kReqProfilNonOuverte,
         "la question '%s' n'est pas une question ouverte, or ce profil ne prend que des questions ouvertes."},
        {kReqModaliteProfilInvalide, "'%s', dans les modalités de '%s', n'est ni un code de modalité ni 'total'."},
        {kReqTotalProfilFerme, "'total' est réservé aux profils de questions fermées."},
        {kReqProfilQuestionsSeules, "la clé '%s' liste des questions seules, or '%s' nomme des modalités."},
        {kReqProfilSansModalite, "'%s' ne liste aucune modalité."},
        {kReqProfilSansQuestion, "la clé '%s' ne nomme aucune question."},
        {kReqStyleInconnu, "la ligne de style '%s' n'existe pas (lignes : %s)."},
        {kReqTestSansTexte, "une ligne de test attend son texte."},
        {kReqTestTexteInterdit, "le texte d'une ligne de test ne peut contenir ni ';' ni '|'."},
        {kReqStyleGenre, "'style %s' attend un code de genre."},
        {kReqStyleGenrePlace, "'style %s' attend un code de genre, puis une place s'il y a lieu."},
        {kReqGenreInconnu, "le genre '%s' n'existe pas pour une ligne %s."},
        {kReqSansPlace, "'%s' n'est pas une place : une ligne %s n'en prend aucune."},
        {kReqPlaceInvalide, "'%s' n'est pas une place d'une ligne %s (places : %s)."},
        {kReqOptionInconnue, "l'option '%s' n'existe pas (options : %s)."},
        {kReqCalculNonOffert, "le calcul '%s' n'est pas offert pour %s (codes : %s)."},
        {kReqChampsIllisibles, "les champs d'étude du questionnaire ne peuvent pas être lus : %s"},
        {kReqRedressementsIllisibles, "les redressements du questionnaire ne peuvent pas être lus : %s"},
        {kReqChampInconnu, "le champ d'étude '%s' n'existe pas."},
        {kReqRedressementInconnu, "le redressement '%s' n'existe pas."},
        {kReqNiveauInconnu, "le niveau '%s' n'existe pas."},
        {kReqFusion,
         "la clé 'fusion' attend 0 (un tableau par calcul), 1 (les calculs côte à côte) ou 2 (les calculs l'un "
         "sous l'autre)."},
        {kReqTriDictionnaire, "la clé 'tri' attend texte ou frequence."},
        {kReqTriSegments, "la clé 'tri' attend texte, frequence ou longueur."},
        {kReqMotsOutils, "la clé 'mots-outils' attend 0 (mots-outils écartés) ou 1 (listés)."},
        {kReqFrequenceMinimum, "la clé 'frequence-minimum' attend un nombre entier de 0 à 32767."},
        {kQesformulaUtilisation,
         "utilisation : qesformula QUESTIONNAIRE.qes FORMULE [--level N]\n"
         "FORMULE est écrite dans le langage de formules décrit dans docs/formula-language.md ; --level N porte\n"
         "le résultat de chaque interview sur les enregistrements du niveau N.\n"},
        {kQesformulaFormule, "La formule ne peut pas être calculée : %s (erreur %d à la position %d, longueur %d)."},
        {kQesformulaFormuleLecture,
         "La formule ne peut pas lire ses données : %s (erreur %d à la position %d, longueur %d). %s"},
        {kQesformulaSansNiveau, "Le questionnaire n'a pas de niveau %d."},
        {kQesformulaResultatsNonPortes, "Les résultats ne peuvent pas être portés au niveau %d."},
        {kQesbuildUtilisation,
         "utilisation : qesbuild DESCRIPTION.txt SORTIE.qes [--replace]\n"
         "              qesbuild demo DOSSIER [--replace]\n"
         "              qesbuild synthetic SORTIE.qes --interviews N --questions M --seed S [--open] [--replace]\n"
         "DESCRIPTION.txt est décrit dans docs/fixture-format.md ; demo écrit DOSSIER/demo.qes ;\n"
         "--replace remplace le questionnaire qui existe déjà sous ce nom.\n"},
        {kQesbuildOptionInconnue, "L'option '%s' n'existe pas."},
        {kQesbuildNombresEntiers, "--interviews, --questions et --seed attendent chacune un nombre entier."},
        {kQesbuildFichierExistant, "Le fichier '%s' existe déjà : ajoutez --replace pour le remplacer."},
        {kQesbuildLimitesSynthetic,
         "--interviews attend un nombre de 0 à 2147483647 et --questions un nombre de 1 à 30000."},
        {kOutilSortieSurEntree, "Le fichier '%s' est lu par la commande : choisissez un autre fichier."},
        {kOutilDeuxSortiesMemeFichier, "Le fichier '%s' est déjà la cible d'un autre export : choisissez un autre fichier."},
        {kTexteUtf16,
         "le fichier est écrit dans un autre encodage (UTF-16 ?) ; enregistrez-le en UTF-8 ou en Windows-1252."},
        {kTexteOctetNul, "la ligne contient un octet nul, qui n'a pas sa place dans un texte."},
        {kFixtureGuillemetOuvert, "le texte entre guillemets n'est pas fermé."},
        {kFixtureEchappementInconnu,
         "l'échappement '\\%s' n'existe pas dans un texte entre guillemets (\\\", \\\\, \\n, \\t)."},
        {kFixtureEgalSansNom, "'=' n'a pas de nom devant lui."},
        {kFixtureGuillemetDansMot, "un guillemet dans le mot '%s'."},
        {kFixtureBlancManquant, "il manque un blanc après '%s'."},
        {kFixtureDescriptionIllisible, "la description ne peut pas être lue : %s."},
        {kFixtureLigneSansMotCle, "une ligne commence par un mot-clé."},
        {kFixtureMotCleInconnu, "le mot-clé '%s' n'existe pas (mots-clés : %s)."},
        {kFixtureArgumentManquant, "la ligne '%s' attend %s."},
        {kFixtureNonEntier, "'%s' n'est pas un nombre entier (%s)."},
        {kFixtureNonNombre, "'%s' n'est pas un nombre (%s)."},
        {kFixtureSecondQuestionnaire, "une seconde ligne 'questionnaire'."},
        {kFixtureVersionHorsLimites, "la version %s n'est pas entre 400 et 405."},
        {kFixtureOptionInconnue, "l'option '%s' n'existe pas pour la ligne '%s' (options : %s)."},
        {kFixtureTropDeMots, "la ligne '%s' a trop de mots."},
        {kFixtureAliasInvalide, "l'alias d'une langue est un mot qui ne commence pas par un chiffre."},
        {kFixtureLangueRepetee, "la langue %s est déjà déclarée."},
        {kFixtureAliasRepete, "l'alias de langue '%s' est déjà déclaré."},
        {kFixtureCodeRepete, "le code %s est déjà donné (%s)."},
        {kFixtureNomVide, "le nom est vide."},
        {kFixtureNomRepete, "le nom '%s' est déjà donné à la ligne %s."},
        {kFixtureOptionHorsLimites, "l'option '%s' attend un nombre entier de %s à %s."},
        {kFixtureTexteInattendu, "le texte '%s' n'est pas attendu ici."},
        {kFixtureOptionNonApplicable, "l'option '%s' ne s'applique pas à %s."},
        {kFixtureOptionSansValeur, "l'option '%s' attend une valeur (%s=...)."},
        {kFixtureOptionAvecValeur, "l'option '%s' ne prend pas de valeur."},
        {kFixtureTypeInconnu, "le type de question '%s' n'existe pas (types : %s)."},
        {kFixtureEndSansBloc, "'end' ne ferme ni chapitre ni boucle."},
        {kFixtureSansElement, "la ligne '%s' suit celle de sa question, de son chapitre ou de sa boucle."},
        {kFixtureLangueAttendue, "une langue (alias ou identifiant) est attendue avant '%s'."},
        {kFixtureLangueInconnue, "la langue '%s' n'est pas déclarée (déclarez-la d'abord par une ligne 'language')."},
        {kFixtureLibelleAttendu, "un libellé entre guillemets doit suivre la langue '%s'."},
        {kFixtureDeuxLibelles, "deux libellés dans la langue '%s'."},
        {kFixtureSecondLibelleCourt, "un second libellé court dans la langue '%s'."},
        {kFixtureSecondLibelleLong, "un second libellé long dans la langue '%s'."},
        {kFixtureSyntaxeLigne, "la ligne '%s' s'écrit : %s."},
        {kFixtureSansModalites, "'%s' ne prend pas de modalités."},
        {kFixtureModaliteRepetee, "le code de modalité %s est déjà donné dans '%s'."},
        {kFixtureSemiOuverteNonFermee,
         "'%s' n'est pas une question fermée : elle ne prend pas de réponse semi-ouverte."},
        {kFixtureSemiOuverteSansModalite, "une réponse semi-ouverte de genre 1 attend modality=CODE."},
        {kFixtureRecordsDansBloc, "les enregistrements ('records') ne se donnent pas dans un chapitre ou une boucle."},
        {kFixtureRecordsInterviewsRepetes, "les enregistrements des interviews sont déjà donnés."},
        {kFixtureRecordsBoucleRepetes, "les enregistrements de la boucle %s sont déjà donnés."},
        {kFixtureFichierEnregistrementsIllisible, "le fichier d'enregistrements '%s' ne peut pas être lu : %s."},
        {kFixtureRecordsSansEnd, "les enregistrements n'ont pas de ligne 'end' qui les ferme."},
        {kFixtureBoucleSansEnd, "la boucle '%s' n'a pas de ligne 'end'."},
        {kFixtureChapitreSansEnd, "le chapitre '%s' n'a pas de ligne 'end'."},
        {kFixtureBoucleSansIterations, "la boucle '%s' attend count=N ou des lignes 'modality'."},
        {kFixtureClasseNonDeclaree, "la classe %s n'est pas déclarée."},
        {kFixtureCodeNonBoucle, "%s=%s ne nomme aucune boucle."},
        {kFixtureCelluleGuillemetOuvert, "la cellule entre guillemets n'est pas fermée."},
        {kFixtureTexteApresGuillemet, "du texte suit le guillemet qui ferme une cellule."},
        {kFixtureSansEnTete, "il manque la ligne d'en-tête qui nomme les champs."},
        {kFixtureNomChampVide, "un nom de champ est vide dans la ligne d'en-tête."},
        {kFixtureChampRepete, "le champ '%s' est nommé deux fois dans la ligne d'en-tête."},
        {kFixtureNombreCellules, "%s cellule(s) alors que l'en-tête nomme %s champ(s)."},
        {kFixtureChampValeur, "champ '%s' : %s"},
        {kFixtureValeurNonNombre, "'%s' n'est pas un nombre."},
        {kFixtureValeurNonDate, "'%s' n'est pas une date (AAAA-MM-JJ[ HH:MM[:SS]] ou un nombre de jours)."},
        {kFixtureValeurNonBooleen, "'%s' n'est pas un booléen (true, false, 1 ou 0)."},
        {kFixtureValeurNonEntier, "'%s' n'est pas un nombre entier."},
        {kFixtureValeurHorsLimites, "'%s' n'est pas entre %s et %s."},
        {kFixtureBoucleInconnue, "aucune boucle n'a le code %s."},
        {kFixtureBoucleSansNiveau, "la boucle %s n'a pas de niveau à elle."},
        {kFixtureChampInconnu,
         "le champ '%s' n'est ni une clé, ni un champ d'interview de ce niveau, ni un champ de réponse code;ordre."},
        {kFixtureChampSansQuestion, "le champ '%s' ne nomme aucune question (aucune question n'a le code %s)."},
        {kFixtureChampAutreNiveau, "champ '%s' : la question %s n'est pas de ce niveau."},
        {kFixtureChampOrdre, "champ '%s' : les ordres de la question %s vont de 0 à %s."},
        {kFixtureCleManquante, "le champ de clé '%s' manque."},
        {kFixtureCleVide, "le champ de clé '%s' est vide."},
        {kFixtureCleRepetee, "un enregistrement de mêmes clés est déjà donné plus haut."},
        {kFixtureValeursChamps, "un enregistrement de %s valeur(s) pour %s champ(s)."},
        {kFixtureSansQuestion, "la description ne déclare aucune question : le questionnaire serait vide."},
        {kFixtureSemiOuverteModaliteInconnue,
         "la question '%s' n'a pas de modalité %s à laquelle la réponse semi-ouverte appartiendrait."},
        {kFixtureCodeSansModalite,
         "le code %s ne désigne aucune réponse de la question %s (ses modalités, -2, -1 avec noanswer, -ID de ses "
         "réponses semi-ouvertes)."},
        {kScriptTropImbrique, "Expression trop imbriquée. Simplifiez votre script"},
        {kScriptErreurPosition, "%s (position %d)"},
    };
    // A reference to the static map is returned, valid for the rest of the program, so lookups
    // never copy the table.
    return entries;
}

// A conversion runs from '%' to the first of these type letters. Flags, width, precision and
// length letters in between are passed over. In "%.1lf", the '.', '1' and 'l' are skipped and the
// conversion ends at 'f'. A letter not in the set, such as 'l' or 'p', never ends a conversion,
// and the scan goes on to the next letter that does.
bool IsConversionEnd(char c) {
    // Built from a C string literal, the view does not include the terminating zero, so a zero
    // character is never taken as a conversion end.
    return std::string_view("diouxXeEfFgGsc").find(c) != std::string_view::npos;
}

} // namespace

const std::string& Text(int id) {
    // An unknown id answers a reference to this empty string rather than throwing. Format then
    // yields an empty text for it, and the reference stays valid for callers that keep it.
    static const std::string empty;
    const auto& entries = Entries();
    const auto found = entries.find(id);
    return found == entries.end() ? empty : found->second;
}

std::string Sentence(std::string text) {
    // The end marks are compared as byte sequences by ends_with, so the last one, written as
    // several escaped bytes, is matched whole against the text's final bytes.
    static constexpr std::string_view kEnds[] = {".", "?", "!", "\xE2\x80\xA6"};
    // Only spaces and newlines are trimmed, not tabs. On a text that is empty or all blanks,
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the view is empty.
    const std::string_view trimmed = std::string_view(text).substr(0, text.find_last_not_of(" \n") + 1);
    // An empty or all-blank text gets no period and is returned as it came, blanks included.
    if (trimmed.empty())
        return text;
    // A text that already ends with a mark, after trimming, is returned untouched, trailing blanks
    // kept. For example, "Voulez-vous continuer ? \n" comes back unchanged.
    for (const std::string_view end : kEnds)
        if (trimmed.ends_with(end))
            return text;
    // Otherwise the trailing blanks are dropped before the period is added, so "Erreur de lecture
    // \n" becomes "Erreur de lecture." and not "Erreur de lecture \n.".
    text.resize(trimmed.size());
    return text + ".";
}

std::string Format(const Message& message) {
    // Id 0 carries a ready-made text: the first argument is returned verbatim, without any
    // conversion processing, and any other arguments are ignored. With no argument the result is
    // empty.
    if (message.id == 0)
        return message.arguments.empty() ? std::string() : message.arguments.front();
    // An id missing from the table gives an empty text, so the loop produces an empty string
    // whatever the arguments.
    const std::string& text = Text(message.id);
    std::string out;
    // next is the index of the argument for the next conversion. It counts conversions met, not
    // arguments used.
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Ordinary characters are copied as they are. So is a '%' that is the last character,
        // since nothing can follow it to form a conversion.
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        // "%%" becomes one '%' and both characters are consumed, so "%.1lf %%" with the argument
        // "12.5" gives "12.5 %".
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // end stops on the conversion's type letter. For "Titre %d" it stops on 'd', one past the
        // '%'.
        while (end < text.size() && !IsConversionEnd(text[end]))
            ++end;
        // A '%' with no type letter after it anywhere in the text is not a conversion: the rest of
        // the text, from that '%', is copied literally and formatting ends.
        if (end == text.size()) {
            out += text.substr(i);
            break;
        }
        // A conversion with no argument left is replaced by nothing, but next still advances. With
        // "De %s à %s" and the single argument "1", the result is "De 1 à ". Arguments beyond the
        // count of conversions are ignored.
        if (next < message.arguments.size())
            out += message.arguments[next];
        ++next;
        // i is set to the type letter, and the loop's ++i then moves past it, so the whole
        // conversion, flags and precision included, is replaced by the argument.
        i = end;
    }
    return out;
}

} // namespace StringTable
