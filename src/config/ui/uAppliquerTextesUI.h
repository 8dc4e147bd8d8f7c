// Window texts from the language patch onto Qt widgets and actions found by object name.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "config/uPatch.h"

// Applies the positions to the window: a position named "Caption" (or "") sets the window title;
// otherwise the child widget or action of that object name takes the text: captions go to
// button texts, labels and group titles, action texts; hints go to tool tips and status tips.
// Texts the window reads from their lines itself (ParLigne) are left to it. Sections missing
// from the patch leave the built-in texts. Returns the number applied.
int AppliquerTextesFenetre(QWidget *fenetre, const std::vector<rPositionTexte> &positions,
                           bool dialogue);

// Told of every position AppliquerTextesFenetre applies, with whether the window has the
// control it names (a line the window reads itself needs none): a name that differs from the
// window's would otherwise leave its text unapplied without a trace. Empty in the program; the
// window checks set it. (One window need not have every control its sections name: a section
// may serve several windows, and a dialog has only some of the shared buttons of "DLG_000".)
using FnSuiviTexte =
    std::function<void(const QWidget &fenetre, const rPositionTexte &p, bool trouve)>;
FnSuiviTexte &SuiviTextesFenetres();
