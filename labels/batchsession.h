#pragma once

#include "labels/batchfiles.h"
#include "labels/labelbatch.h"
#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include "labels/batchoutcome.h"
#include "generation/batchsettings.h"
#include "generation/issuerecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// Something a batch makes besides its pictures: the window's list box, the command line's list and
// manifest files, the labels for the printer. Checked before any number is reserved, made once the
// batch has run.
class BatchOutput
{
public:
    virtual ~BatchOutput() = default;

    // Why the batch of `settings` must not start for this output; empty when it may. Asked again
    // when the batch's start moves.
    virtual QString refusal(const BatchSettings &settings);
    // Once, after the refusals and before the numbers are reserved: gets ready to be written (a
    // file that must be writable is opened); empty, or why it cannot be.
    virtual QString prepare();
    // After the batch: makes the output of what the batch made. `whole`: the batch completed and
    // every output before this one was made. Empty, or why it could not be made.
    virtual QString finish(const BatchSettings &settings, const BatchOutcome &outcome, bool whole) = 0;
    // Whether this output hands the batch's codes out (a list does): the batch is recorded as done
    // only when every such output was made.
    virtual bool handsOutCodes() const;
    // The files it writes ("-": standard output), checked with the other outputs' and the batch's
    // pictures before anything is reserved; their folders are made then.
    virtual QVector<BatchFile> files() const;
};

// What a front end gives a batch session besides the request: the answers to the record's
// questions, the place for the list lines and the progress (LabelBatchObserver), and what it does
// when the batch starts and when its last label is made.
class BatchFrontEnd : public IssueQuestions, public LabelBatchObserver
{
public:
    // The numbers are reserved and the batch starts now, with these settings (its start may have
    // moved since the request).
    virtual void batchStarts(const BatchSettings &settings) = 0;
    // The batch's last label is made; its outputs and its record come next.
    virtual void batchEnded(const BatchOutcome &outcome) = 0;
    // The batch would replace `existing` pictures an earlier batch left at its paths (another
    // family of codes, say, with the same numbers): whether it may. The window asks the operator
    // once; the command line has answered with --replace before. No by default: nothing is replaced
    // without a word.
    virtual bool replacePictures(const BatchFiles::Existing &existing);
    // Whether the record's questions go to the operator (the window), who would answer a re-issue
    // with the replacement too: the replacement is then asked after the record, and only when the
    // batch is not a re-issue the operator chose.
    virtual bool asksOperator() const;
};

// One batch as a front end asks for it.
struct BatchRequest
{
    BatchSettings settings;
    LabelOptions options;
    // With pictures and no picture root, the pictures go under the first of `pictureRoots` that can
    // be written (choosePictureRoot()); none given: beside the executable, else the user's pictures
    // or home folder.
    BatchTuning tuning;
    QStringList pictureRoots;
    // The outputs besides the pictures, in the order they are checked and made.
    QVector<BatchOutput *> outputs;
    // The record of issued numbers; null: the batch is not recorded.
    IssueRecord *record = nullptr;
    // The folder the record keeps with the batch; empty: the picture root in use.
    QString recordFolder;
    IssueReservation::Choices issue;
    QString reissueReason; // not empty: numbers issued before are written again, for this reason
    QString station;       // the station's name in the record; empty: this station's configured name
    // The pictures of an earlier batch at this batch's paths are replaced without a question
    // (--replace); a re-issue replaces them too.
    bool replacePictures = false;
};

// How a batch session ended: refused before anything was reserved or written, stopped at the
// record, or run (with the batch's own outcome, its outputs' failures and its record's).
struct BatchSessionEnd
{
    // Declined: the batch would replace pictures of an earlier batch (`existing`), and the front end
    // said no; nothing was written, and a reservation made before the question was closed empty.
    enum class Stage { Refused, NotReserved, Declined, Ran } stage = Stage::Ran;
    QString refusal;               // Refused: why, in the operator's words
    BatchFiles::Existing existing; // Declined: the pictures that would have been replaced
    IssueReservation::Result reservation = IssueReservation::Result::Unrecorded;
    QString recordProblem;            // NotReserved: why the record could not be used
    BatchSettings settings;           // as the batch was last checked or ran: its start may have moved
    QString pictureRoot;              // under which the 二维码 folder is
    bool pictureRootFallback = false; // not beside the executable, which cannot be written
    BatchOutcome batch;
    QStringList outputFailures; // why outputs could not be made, in output order
    QString recordError;        // why the record could not be finished
};

// One batch from its first check to its finished record, the same for the window and the command
// line: the refusals (one chain: the settings, a label text the picture would cut, each output's
// own), the picture folder, the outputs made ready, the numbers reserved (asking the front end
// where the record has a question; a batch moved to another start is checked again), the batch
// itself (LabelBatch), its outputs made and its record finished, and one outcome.
class BatchSession
{
public:
    BatchSession(const LabelCanvases &canvases, const BatchRequest &request, BatchFrontEnd &frontEnd);
    ~BatchSession();

    BatchSessionEnd run();
    // Stops the batch after the label in hand; before the batch starts, it starts cancelled.
    void cancel();

    // The first reason why the batch of `settings` must not start, or empty.
    QString refusalOf(const BatchSettings &settings) const;

private:
    bool placePictures();
    bool checkFiles();
    bool prepareOutputs();
    bool replaceBeforeRecord();
    bool checkBeforeReserving(const IssueRequest &request);
    bool reserve();
    bool replaceAfterRecord();
    bool declined(const BatchFiles::Existing &existing);
    bool stopBeforeBatch(bool goesOn);
    void runBatch();
    void finishOutputs();
    void finishRecord();
    BatchSessionEnd refused(const QString &why);

    const LabelCanvases m_canvases;
    BatchRequest m_request;
    BatchFrontEnd &m_frontEnd;
    IssueReservation m_reservation;
    BatchSessionEnd m_end;
    std::unique_ptr<LabelBatch> m_batch; // while the batch runs
    // The batch's export pool (LabelBatch::startPool), from the moment the batch is known to go
    // ahead to the end of the session: its workers warm up while the record is opened and the
    // numbers reserved, and end while the outputs and the record are finished.
    std::unique_ptr<LabelExportPool> m_pool;
    std::unique_ptr<BatchFiles> m_files; // from the picture folder's choice on
    bool m_reissued = false;             // the reservation re-issues numbers issued before
    // The start at which the batch was checked just before the record reserved it (its refusals
    // and the pictures it would replace), -1: none.
    qint64 m_checkedStart = -1;
    bool m_cancelled = false;
    bool m_codesHandedOut = true;
};
