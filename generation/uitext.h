#pragma once

#include <QCoreApplication>

// The translation helper for every text the operator reads, whichever layer shows it: all of them
// are looked up under the one catalogue context "MainWindow" (the translators' single catalogue,
// and the context the .ts files hold), and lupdate finds each text through this class's tr().
class UiText
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
