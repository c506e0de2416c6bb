#pragma once

// Registers every class and service the core's lower folders reach through a factory or an
// archive name: the recode kinds and the weighting targets, the computed questions and their
// script language, the request, table and portfolio classes of the archives, and the open-answer
// tables with the lexical engine's archived classes. The program's start-up and every
// command-line tool call this one function before a questionnaire or an archive is read, so that
// a tool reads every question, request and portfolio the program reads. Calling it again does no
// harm.
void EnregistrerClassesProgramme();
