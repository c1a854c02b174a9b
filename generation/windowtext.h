#pragma once

#include <QCoreApplication>

// Every text the operator reads is looked up under the window's context "MainWindow", whichever
// layer shows it: one catalogue for the translators, and lupdate finds each text through this
// class's tr().
class WindowText
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
