#pragma once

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
};

// How a batch session ended: refused before anything was reserved or written, stopped at the
// record, or run (with the batch's own outcome, its outputs' failures and its record's).
struct BatchSessionEnd
{
    enum class Stage { Refused, NotReserved, Ran } stage = Stage::Ran;
    QString refusal; // Refused: why, in the operator's words
    IssueReservation::Result reservation = IssueReservation::Result::Unrecorded;
    QString recordProblem;  // NotReserved: why the record could not be used
    BatchSettings settings; // as the batch was last checked or ran: its start may have moved
    QString pictureRoot;    // under which the 二维码 folder is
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
    bool prepareOutputs();
    bool reserve();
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
    bool m_cancelled = false;
    bool m_codesHandedOut = true;
};
