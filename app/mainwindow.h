#pragma once

#include "labels/batchtuning.h"
#include "labels/labelbatch.h"
#include "labels/labeloptions.h"

#include <QFont>
#include <QMainWindow>
#include <QString>

#include <memory>

struct BatchSessionEnd;
struct MainWindowUi;
struct FormValues;
struct PictureRootChoice;
class WindowSettings;
struct LabelPrintResult;
class BatchRun;
class QMenu;
class QPrinter;
class SummaryLine;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // With the user's settings file (WindowSettings::userFile()).
    explicit MainWindow(QWidget *parent = nullptr);
    // With the settings in that INI file instead: tests and the benchmark keep theirs apart.
    explicit MainWindow(const QString &settingsFile, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The settings file the window reads at start and writes after a completed batch and on close.
    QString settingsFile() const;

    // How batches are run: where their pictures go and how the pictures are made and checked.
    // The program runs with the defaults; tests and the benchmark change them.
    void setBatchTuning(BatchTuning tuning);
    const BatchTuning &batchTuning() const { return m_tuning; }
    // How the last batch ended.
    const BatchOutcome &lastBatchOutcome() const { return m_lastOutcome; }
    // The batch the form holds now, read as the start button reads it.
    BatchSettings formSettings() const;

    bool isBatchRunning() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_btn_start_clicked();
    void on_btn_save_clicked();
    void on_btn_clean_clicked();
    void on_edit_name_textChanged(const QString &arg1);
    void on_check_velmar_use_toggled(bool checked);
    void on_btn_font_clicked();
    void on_check_auto_size_toggled(bool checked);

private:
    // Ctrl+P: the print preview of the last completed batch's labels.
    void printLastBatch();
    // The menu bar above the form, and its File, Settings and Help entries.
    void setUpMenu();
    void setUpErrorCorrectionMenu(QMenu *menu);
    void choosePictureFolder();
    void openPictureFolder();
    void restoreStartValues();
    // 设置 → 纠错等级: the level of the next batches' symbols, kept in the settings at once and shown
    // on the preview.
    void chooseErrorCorrection(ErrorCorrection level);
    void showErrorCorrection();
    void showShortcuts();
    void showAbout();
    // Settings: the form's values and typed URL prefixes kept from the last start; saved after a
    // completed batch (whose start number the form then moves past) and when the window closes.
    void loadSettings();
    void saveSettings();
    void showRecentUrls();
    void batchCompleted(const BatchSettings &settings);
    // Where a batch's pictures go: the folder the operator chose, else beside the program or, where
    // that cannot be written, the user's pictures folder.
    PictureRootChoice choosePictureRootInUse() const;
    QStringList pictureRootCandidates() const;
    // The preview's Print button: a printer, or a PDF where no printer is set up.
    LabelPrintResult choosePrint(QWidget *preview, QPrinter &printer);
    void showPrintSummary(const LabelPrintResult &printed);
    // The folder the save dialogs open in (the list's last folder), and noting a file saved there.
    QString outputFolder() const;
    void rememberOutputFolder(const QString &savedFile);
    // Keyboard order and shortcuts, and the line that tells where the last batch's pictures went.
    void setUpDesktop();
    // `journal`: the batch is kept in this station's journal (the record could not be reached), not
    // recorded yet; empty when it is recorded.
    void showBatchSummary(const QString &pictureFolder, bool fallback, const QString &journal = QString());
    // What the window does once a batch has run: its summary, its printable labels, its messages.
    void batchEnded(const BatchSessionEnd &end, const LabelOptions &options, const QString &journal);

    MainWindowUi *ui;
    std::unique_ptr<WindowSettings> m_settings;
    // The form as it was built: what 恢复默认值 goes back to, with both number labels' fonts.
    std::unique_ptr<FormValues> m_startValues;
    QFont m_startNumberFont, m_startNumberFont2;
    ErrorCorrection m_errorCorrection = ErrorCorrection::L;
    // The number font the operator chose (QFont::toString()); empty: the labels' own.
    QString m_numberFont;
    // Where the last batch put its pictures ("…/二维码"); empty before one.
    QString m_lastPictureFolder;
    bool m_fallbackExplained = false;
    BatchTuning m_tuning;
    BatchOutcome m_lastOutcome;
    // The last batch's settings while its list, made without pictures, is not recorded yet.
    BatchSettings m_unrecordedList;
    bool m_listNeedsRecord = false;
    // The batch in hand; null between batches.
    BatchRun *m_batch = nullptr;
    // One line beside 保存: how many pictures the last batch wrote and where; empty after 清空.
    SummaryLine *m_batchSummary = nullptr;
    bool m_closeAfterBatch = false;
    // What the last completed batch was made from, for printing its labels.
    bool m_hasPrintableBatch = false;
    BatchSettings m_printSettings;
    LabelOptions m_printOptions;
};
