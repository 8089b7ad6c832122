// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, on two lines, the password verifier and the sealed text of a locked note, as the
// program stores them, so a desktop test can start the bar on a store holding a locked note.
#include "store/secrets.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quillet_sealnote PASSWORD TEXT\n", stderr);
        return 2;
    }
    const QString password = QString::fromLocal8Bit(argv[1]);
    const QString text = QString::fromLocal8Bit(argv[2]);
    const auto verifier = quillet::MakeVerifier(password);
    const auto sealed = quillet::SealText(password, text);
    if (!verifier || !sealed) {
        std::fputs("quillet_sealnote: the password hash could not run\n", stderr);
        return 1;
    }
    std::printf("%s\n%s\n", qPrintable(*verifier), qPrintable(*sealed));
    return 0;
}
