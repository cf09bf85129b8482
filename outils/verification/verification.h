// `filtre-latex check`: filters LaTeX files, runs real checkers on their
// prose and reports each finding at its place in the source.
#pragma once

namespace verification {

// argv[0] is "check"; the rest are check's own options and files. Exit
// status: 0 no finding, 1 findings, 2 usage error or unreadable file,
// 3 a checker could not be started.
int LanceVerification(int argc, char** argv);

}  // namespace verification

using verification::LanceVerification;
