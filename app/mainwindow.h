#pragma once

#include "labels/batchtuning.h"
#include "labels/labelbatch.h"
#include "labels/labeloptions.h"

#include <QMainWindow>
#include <QString>

struct MainWindowUi;
class BatchRun;
class QLabel;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // How batches are run: where their pictures go and how the pictures are made and checked.
    // The program runs with the defaults; tests and the benchmark change them.
    void setBatchTuning(BatchTuning tuning);
    const BatchTuning &batchTuning() const { return m_tuning; }
    // How the last batch ended.
    const BatchOutcome &lastBatchOutcome() const { return m_lastOutcome; }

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
    // Keyboard order and shortcuts, and the line that tells where the last batch's pictures went.
    void setUpDesktop();
    void showBatchSummary(const QString &pictureFolder, bool fallback);

    MainWindowUi *ui;
    BatchTuning m_tuning;
    BatchOutcome m_lastOutcome;
    // The last batch's settings while its list, made without pictures, is not recorded yet.
    BatchSettings m_unrecordedList;
    bool m_listNeedsRecord = false;
    // The batch in hand; null between batches.
    BatchRun *m_batch = nullptr;
    // One line beside 保存: how many pictures the last batch wrote and where; empty after 清空.
    QLabel *m_batchSummary = nullptr;
    bool m_closeAfterBatch = false;
    // What the last completed batch was made from, for printing its labels.
    bool m_hasPrintableBatch = false;
    BatchSettings m_printSettings;
    LabelOptions m_printOptions;
};
