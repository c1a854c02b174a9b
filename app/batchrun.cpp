#include "app/batchrun.h"

#include "app/progresstext.h"
#include "app/windowinputblock.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"

#include "generation/listsize.h"
#include "generation/uitext.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressDialog>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

BatchRun::BatchRun(QWidget &window, const MainWindowUi &ui, SummaryLine &summary, IssueQuestions &questions,
                   int progressDelayMs)
    : m_window(window)
    , m_list(*ui.textBrowser)
    , m_start(*ui.spin_start_value)
    , m_summary(summary)
    , m_questions(questions)
    , m_progressDelayMs(progressDelayMs)
{
}

BatchRun::~BatchRun()
{
    delete m_progress;
}

bool BatchRun::goOnWithoutRecord(const QString &why)
{
    return m_questions.goOnWithoutRecord(why);
}

IssueQuestions::IssuedAnswer BatchRun::issuedAlready(const IssueRequest &request, qint64 freeStart)
{
    return m_questions.issuedAlready(request, freeStart);
}

bool BatchRun::replacePictures(const BatchFiles::Existing &existing)
{
    QMessageBox box(QMessageBox::Question, UiText::tr("替换已有的图片？"),
                    BatchFiles::describe(existing) + QStringLiteral("\n\n")
                        + UiText::tr("替换这些图片，还是取消这个批次？"),
                    QMessageBox::NoButton, &m_window);
    box.setObjectName(QStringLiteral("replace_pictures"));
    QPushButton *replace = box.addButton(UiText::tr("替换"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(UiText::tr("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == replace;
}

QString BatchRun::refusal(const BatchSettings &settings)
{
    return listSizeRefusal(settings);
}

QString BatchRun::finish(const BatchSettings &, const BatchOutcome &, bool)
{
    return QString(); // the lines are in the list box once the batch has ended
}

// The form shows the start the batch runs from; the last batch's summary and list go.
void BatchRun::batchStarts(const BatchSettings &settings)
{
    m_start.setValue(settings.startNumber);
    m_summary.clearLine();
    m_running = true;
    m_list.setUndoRedoEnabled(false);
    m_list.clear();
}

void BatchRun::batchEnded(const BatchOutcome &)
{
    flushLines();
    m_inputBlock.reset();
    if (m_progress) {
        m_progress->hide();
        delete m_progress;
        m_progress = nullptr;
    }
    m_running = false;
}

void BatchRun::cancel()
{
    if (m_session)
        m_session->cancel();
}

void BatchRun::listLine(const QString &line)
{
    if (m_pendingCount > 0)
        m_pendingLines += QLatin1Char('\n');
    m_pendingLines += line;
    ++m_pendingCount;
    if (m_pendingLines.size() >= kListChunkChars)
        flushLines();
}

void BatchRun::dropLinesFrom(qint64 keptLines)
{
    // The batch's lines follow whatever the list box holds already (nothing, as a batch starts
    // with the list cleared), then those still waiting here.
    QTextDocument *document = m_list.document();
    const qint64 inBox = document->isEmpty() ? 0 : document->blockCount();
    if (keptLines < inBox) {
        QTextCursor cursor(document->findBlockByNumber(int(keptLines)));
        if (keptLines > 0)
            cursor.movePosition(QTextCursor::PreviousCharacter); // the line end before it goes too
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_pendingLines.clear();
        m_pendingCount = 0;
        m_listedChunk = keptLines > 0;
        return;
    }
    qint64 keep = keptLines - inBox;
    if (keep >= m_pendingCount)
        return;
    int end = 0;
    for (; keep > 0; --keep)
        end = m_pendingLines.indexOf(QLatin1Char('\n'), end) + 1;
    m_pendingLines.truncate(end > 0 ? end - 1 : 0);
    m_pendingCount = int(keptLines - inBox);
}

void BatchRun::flushLines()
{
    if (m_pendingCount == 0)
        return;
    // The lines go in as plain text, one block each: a prefix that looks like markup must still
    // be listed as the code text it is. They go in a chunk at a time while the batch runs, so
    // that no string holds the whole list (a Qt string cannot pass 2^30 characters) and a cancel
    // has only the last chunk left to list; the plain-text box lays out only the blocks it shows.
    QTextDocument *document = m_list.document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (m_listedChunk)
        cursor.insertBlock();
    cursor.insertText(m_pendingLines);
    cursor.endEditBlock();
    m_pendingLines.clear();
    m_pendingCount = 0;
    m_listedChunk = true;
}

void BatchRun::progress(const BatchProgress &progress)
{
    if (!m_progress) {
        if (progress.elapsedMs < m_progressDelayMs)
            return;
        m_progress = new QProgressDialog(&m_window);
        m_progress->setObjectName(QStringLiteral("batch_progress"));
        m_progress->setWindowTitle(UiText::tr("正在生成"));
        m_progress->setCancelButtonText(UiText::tr("取消"));
        // Not modal: a modal dialog would make the toolkit drop the close request of the window.
        // The input block keeps the form still as a modal dialog would.
        m_inputBlock.reset(new WindowInputBlock(m_progress));
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        m_progress->setRange(0, std::max(1, progress.deviceCount));
        m_progress->show();
    }
    m_progress->setLabelText(batchProgressText(progress));
    m_progress->setValue(progress.devicesDone);
    QCoreApplication::processEvents();
    if (m_progress->wasCanceled())
        cancel();
}
