#pragma once

// The administrator's commands of the overview program, run without a window:
//   tastino-klasse --einrichten <Ordner> [--gruppe <Gruppe>] [--lehrer <Benutzer>]
//   tastino-klasse --lehrerpasswort [<Ordner>]
//   tastino-klasse --hilfe

// The arguments ask for one of the commands (not for the overview's window).
bool IsKlasseCommand(int argc, char** argv);

// Runs the command; the program's exit code (0 done, 1 failed, 2 wrong arguments).
int RunKlasseCommand(int argc, char** argv);
