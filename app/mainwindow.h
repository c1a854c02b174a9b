#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

struct MainWindowUi;
class BatchRun;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Folder under which the "二维码" picture folder is made. The program always uses the
    // application directory; tests point it at a temporary folder.
    QString pictureRoot() const;
    void setPictureRoot(const QString &root);

    // Worker threads that encode and write label pictures (0: one per core the process may use).
    void setExportThreads(int threads);

    // How long a batch runs before its progress dialog shows (tests show it at once).
    void setProgressDelay(int milliseconds);
    // Whether written pictures are read back and checked. Always on in the program; the
    // benchmark turns it off to measure what the check costs.
    void setReadBack(bool on);

    // Whether the borderless label's pictures are painted by the export workers (when they come
    // out identical to the canvas grab, which each batch checks first) or grabbed from the canvas
    // on the window thread. On in the program; tests compare the two.
    void setPaintInWorkers(bool on);
    // Whether the last batch's pictures were painted by the workers.
    bool lastBatchPaintedInWorkers() const { return m_lastPaintedInWorkers; }

    // Whether the framed label's pictures are composed from one grab of the canvas and its three
    // changing parts (once a composed picture has come out identical to a grab, which each batch
    // checks at its second label) or grabbed whole for every label. On in the program; tests
    // compare the two.
    void setComposeFramed(bool on);
    // Whether the last batch composed its framed pictures.
    bool lastBatchComposedFramed() const { return m_lastComposedFramed; }

    // Test seam: runs on a worker thread after each picture is written, before it is read back.
    void setPictureWrittenHook(std::function<void(const QString &path, qint64 sequence)> hook);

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
    friend class BatchRun;

    void showLabel(QString code, QString number, int port);
    void showLabelHex(QString code, QString number, int port);

    MainWindowUi *ui;
    // State of the batch in hand and its settings for export; empty between batches.
    QString m_pictureRoot;
    int m_exportThreads = 0;
    int m_progressDelay = 1000;
    bool m_readBack = true;
    bool m_paintInWorkers = true;
    bool m_lastPaintedInWorkers = false;
    bool m_composeFramed = true;
    bool m_lastComposedFramed = false;
    std::function<void(const QString &, qint64)> m_writtenHook;
    BatchRun *m_batch = nullptr;
    bool m_closeAfterBatch = false;
};
