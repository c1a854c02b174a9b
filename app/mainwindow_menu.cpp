// The menu bar above the form: 文件 (the pictures' folder, saving the list, printing, quitting),
// 设置 (the start values, the symbols' error-correction level) and 帮助 (the keys, the program). The form keeps its geometry below it:
// the window grows by the menu bar's height.

#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "app/windowsettings.h"
#include "generation/uitext.h"
#include "labels/pictureroot.h"
#include "registry/registrylocation.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

namespace {

QAction *menuEntry(QMenu *menu, const char *name, const QString &text, const QKeySequence &keys = QKeySequence())
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}

// Where the record of issued numbers is, as the operator may look for it (no password).
QString recordLocation(const QString &registry)
{
    // The registry's own reading of the setting: several servers, libpq's parameters, the
    // password left out (QUrl cannot read a URL of several servers at all).
    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(registry));
    return parsed.ok() ? parsed.location.describe() : parsed.error;
}

// What each level buys, for the operator choosing one.
QString levelEntryText(ErrorCorrection level)
{
    switch (level) {
    case ErrorCorrection::L:
        return UiText::tr("L：约 7% 损坏仍可读出，二维码最小（默认）");
    case ErrorCorrection::M:
        return UiText::tr("M：约 15% 损坏仍可读出");
    case ErrorCorrection::Q:
        return UiText::tr("Q：约 25% 损坏仍可读出，适合户外");
    case ErrorCorrection::H:
        return UiText::tr("H：约 30% 损坏仍可读出，二维码最大");
    }
    return QString();
}

} // namespace

void MainWindow::setUpErrorCorrectionMenu(QMenu *menu)
{
    menu->setObjectName(QStringLiteral("menu_error_correction"));
    auto *group = new QActionGroup(menu);
    for (const ErrorCorrection level : errorCorrectionLevels()) {
        QAction *entry = menu->addAction(levelEntryText(level));
        entry->setObjectName(QStringLiteral("action_ecc_") + errorCorrectionLetter(level));
        entry->setCheckable(true);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, level] { chooseErrorCorrection(level); });
    }
}

void MainWindow::setUpMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menu_bar"));

    QMenu *file = bar->addMenu(UiText::tr("文件(&F)"));
    file->setObjectName(QStringLiteral("menu_file"));
    connect(menuEntry(file, "action_picture_folder", UiText::tr("选择图片文件夹…")), &QAction::triggered, this,
            &MainWindow::choosePictureFolder);
    connect(menuEntry(file, "action_open_pictures", UiText::tr("打开图片文件夹")), &QAction::triggered, this,
            &MainWindow::openPictureFolder);
    file->addSeparator();
    connect(menuEntry(file, "action_save_list", UiText::tr("保存列表"), QKeySequence::Save), &QAction::triggered, this,
            &MainWindow::on_btn_save_clicked);
    connect(menuEntry(file, "action_print", UiText::tr("打印…"), QKeySequence::Print), &QAction::triggered, this,
            &MainWindow::printLastBatch);
    file->addSeparator();
    connect(menuEntry(file, "action_quit", UiText::tr("退出"), QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered,
            this, &QWidget::close);

    QMenu *settings = bar->addMenu(UiText::tr("设置(&S)"));
    settings->setObjectName(QStringLiteral("menu_settings"));
    connect(menuEntry(settings, "action_restore", UiText::tr("恢复默认值")), &QAction::triggered, this,
            &MainWindow::restoreStartValues);
    setUpErrorCorrectionMenu(settings->addMenu(UiText::tr("纠错等级")));

    QMenu *help = bar->addMenu(UiText::tr("帮助(&H)"));
    help->setObjectName(QStringLiteral("menu_help"));
    connect(menuEntry(help, "action_shortcuts", UiText::tr("快捷键"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            this, &MainWindow::showShortcuts);
    connect(menuEntry(help, "action_about", UiText::tr("关于 Zentavo")), &QAction::triggered, this,
            &MainWindow::showAbout);

    // The form below keeps its size; the window takes the menu bar's height on top.
    resize(width(), height() + bar->sizeHint().height());
}

void MainWindow::choosePictureFolder()
{
    const QString chosen = m_settings->pictureFolder();
    const QString folder =
        QFileDialog::getExistingDirectory(this, UiText::tr("选择图片文件夹（图片放在其中的“二维码”文件夹里）"),
                                          chosen.isEmpty() ? QDir::homePath() : chosen);
    if (folder.isEmpty())
        return;
    m_settings->setPictureFolder(QDir::cleanPath(folder));
    m_settings->sync();
    m_batchSummary->say(UiText::tr("以后的图片写入 "), QDir(folder).filePath(QString::fromUtf8("二维码")), QString(),
                        folder);
}

void MainWindow::openPictureFolder()
{
    QString folder = m_lastPictureFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const PictureRootChoice root = choosePictureRootInUse();
        if (root.root.isEmpty()) {
            QMessageBox::warning(this, UiText::tr("打开图片文件夹"), root.message);
            return;
        }
        folder = QDir(root.root).filePath(QString::fromUtf8("二维码"));
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        QMessageBox::warning(this, UiText::tr("打开图片文件夹"),
                             UiText::tr("无法打开文件夹 %1：这台电脑没有可用的文件管理器。")
                                 .arg(QDir::toNativeSeparators(folder)));
}

void MainWindow::showShortcuts()
{
    QMessageBox box(QMessageBox::Information, UiText::tr("快捷键"),
                    UiText::tr("Ctrl+Enter\t开始生成\n"
                               "Esc\t取消正在生成的批次\n"
                               "Ctrl+S\t保存列表\n"
                               "Ctrl+P\t打印上一批标签（或保存为 PDF）\n"
                               "Tab\t按行移到下一个设置\n"
                               "F1\t本说明\n"
                               "Ctrl+Q\t退出"),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("shortcuts"));
    box.exec();
}

void MainWindow::showAbout()
{
    const QString licence =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/doc/zentavo/copyright"));
    QMessageBox box(QMessageBox::Information, UiText::tr("关于 Zentavo"),
                    UiText::tr("Zentavo %1\n为成批的充电设备生成二维码标签。\n\n"
                               "许可证：MIT%2\n"
                               "已发放编号的登记册：%3\n"
                               "设置文件：%4")
                        .arg(QStringLiteral(ZENTAVO_VERSION),
                             QFileInfo::exists(licence)
                                 ? UiText::tr("（%1）").arg(QDir::toNativeSeparators(QDir::cleanPath(licence)))
                                 : QString(),
                             recordLocation(m_tuning.registry), QDir::toNativeSeparators(m_settings->fileName())),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("about"));
    box.exec();
}
