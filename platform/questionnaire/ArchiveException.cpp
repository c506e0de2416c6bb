/*
 * Builds the French message of an archive failure. A file failure names the path, the verb
 * (opened, read, written) and the system's text; any other reason starts with the table's text and
 * appends the detail. Cause and CauseOf reduce this to the system's reason when there is one.
 */
#include "platform/questionnaire/ArchiveException.h"

#include "platform/files/FileError.h"

namespace {

struct ReasonEntry {
    ArchiveException::Reason reason;
    const char* text;
};

// One entry per Reason; ReasonText searches it in order, so a reason missing here falls back to
// the generic text.
constexpr ReasonEntry kReasonTexts[] = {
    {ArchiveException::Reason::Truncated, "les données s'arrêtent avant leur fin"},
    {ArchiveException::Reason::BadCount, "un nombre d'éléments dépasse ce que les données contiennent"},
    {ArchiveException::Reason::BadStringLength, "la longueur d'un texte dépasse ce que les données contiennent"},
    {ArchiveException::Reason::BadClassName, "un nom de classe n'est pas valide"},
    {ArchiveException::Reason::UnknownClass, "une classe est inconnue"},
    {ArchiveException::Reason::BadSchema, "une classe est d'une version inconnue"},
    {ArchiveException::Reason::BadIndex, "une référence désigne un objet absent"},
    {ArchiveException::Reason::WrongClass, "un objet n'est pas de la classe attendue"},
    {ArchiveException::Reason::SharedObject, "un objet est partagé là où il ne peut pas l'être"},
    {ArchiveException::Reason::TooDeep, "les objets sont imbriqués trop profondément"},
    {ArchiveException::Reason::TooManyObjects, "les objets sont trop nombreux"},
    {ArchiveException::Reason::NotSerializable, "un objet ne peut pas être enregistré"},
    {ArchiveException::Reason::WrongMode, "l'archive n'est pas ouverte dans ce sens"},
    {ArchiveException::Reason::StringTooLong, "un texte est trop long pour être enregistré"},
    {ArchiveException::Reason::CannotOpen, "le fichier ne peut pas être ouvert"},
    {ArchiveException::Reason::ReadFailed, "le fichier ne peut pas être lu"},
    {ArchiveException::Reason::WriteFailed, "le fichier ne peut pas être écrit"},
};

// "le fichier « P » ne peut pas être écrit : le disque est plein"
std::string FileMessage(ArchiveException::Reason reason, const std::string& path, int systemError) {
    std::string verb = "ouvert";
    if (reason == ArchiveException::Reason::ReadFailed)
        verb = "lu";
    else if (reason == ArchiveException::Reason::WriteFailed)
        verb = "écrit";
    std::string message = "le fichier « " + path + " » ne peut pas être " + verb;
    // With no system error the sentence ends at the verb.
    if (systemError != 0)
        message += " : " + FileError::Text(systemError);
    return message;
}

// Only these three reasons are phrased around the path; all others treat the path as a trailing
// detail.
bool IsFileReason(ArchiveException::Reason reason) {
    return reason == ArchiveException::Reason::CannotOpen || reason == ArchiveException::Reason::ReadFailed ||
           reason == ArchiveException::Reason::WriteFailed;
}

} // namespace

ArchiveException::ArchiveException(Reason reason, const std::string& detail)
    : m_reason(reason), m_message(ReasonText(reason)) {
    if (!detail.empty())
        m_message += " : " + detail;
}

ArchiveException::ArchiveException(Reason reason, const std::string& path, int systemError)
    : m_reason(reason), m_systemError(systemError) {
    // The system error is kept for every reason, so Cause prefers its text even when the reason is
    // not a file one.
    m_message = IsFileReason(reason) ? FileMessage(reason, path, systemError) : ReasonText(reason);
    if (!IsFileReason(reason) && !path.empty())
        m_message += " : " + path;
}

std::string ArchiveException::Cause() const {
    // Example: a full disk while writing gives FileError's text for ENOSPC alone, without the
    // sentence naming the path.
    return m_systemError != 0 ? FileError::Text(m_systemError) : m_message;
}

std::string ArchiveException::CauseOf(const std::exception& failure) {
    if (const auto* archive = dynamic_cast<const ArchiveException*>(&failure))
        return archive->Cause();
    // Any other exception, such as a failed allocation, is described by FileError::Reason.
    return FileError::Reason(failure);
}

const char* ArchiveException::ReasonText(Reason reason) noexcept {
    for (const ReasonEntry& entry : kReasonTexts) {
        if (entry.reason == reason)
            return entry.text;
    }
    // Reached only for a value absent from kReasonTexts.
    return "l'archive ne peut pas être lue";
}
