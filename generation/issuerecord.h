#pragma once

#include "generation/batchsettings.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// How a recorded batch stands: running from its reservation on, then done, cancelled or failed.
enum class RecordOutcome { Running, Done, Cancelled, Failed };

// What the record keeps of a batch that ended.
struct RecordEnd
{
    RecordOutcome outcome = RecordOutcome::Failed;
    qint64 lastDevice = 0; // the first device - 1 when none was issued
};

// A batch's numbers as the record is asked to issue them.
struct IssueRequest
{
    BatchSettings settings;
    QString outputFolder;  // where the batch's files go, kept with the record for the operator
    QString reissueReason; // not empty: numbers issued before are written again, for this reason
    QString station;       // the station's name in the record; empty: this station's configured name
    // Reserve at the first start from settings.startNumber on where all the batch's codes are free,
    // found in the same transaction as the reservation.
    bool startAtNextFree = false;
    // For a re-issue: the records the operator agreed to write over (empty: any). A re-issue that
    // meets another is refused as issued, so that the operator is asked again.
    QVector<qint64> reissueOver;
};

// The record of issued numbers as one batch uses it: its entry is reserved before the first file
// and finished when the batch ends. The database behind it is the registry's; every failure is a
// message in plain words that names the record.
class IssueRecord
{
public:
    virtual ~IssueRecord() = default;

    // Opens the record; false, with error(), when it cannot be reached.
    virtual bool open() = 0;

    struct Reserved
    {
        enum class Status {
            Yes,         // recorded as running, from firstDevice on
            Issued,      // not recorded: some of the codes were issued before, by the records issuedBy
            NoFreeStart, // not recorded: no start left for a batch that asked for the next free one (error())
            Failed       // not recorded: error() says why
        } status = Status::Failed;
        qint64 firstDevice = 0;
        QVector<qint64> issuedBy;
    };
    virtual Reserved reserve(const IssueRequest &request) = 0;

    // The smallest start from the request's start on at which all of its codes are free; false,
    // with error(), when there is none within the family's devices or the record could not be asked.
    virtual bool nextFreeStart(const IssueRequest &request, qint64 &start) = 0;

    // Records how the reserved batch ended; false, with error(), when it could not.
    virtual bool finish(const RecordEnd &end) = 0;

    virtual QString error() const = 0;

    // The files the record keeps on this station (an SQLite file, a journal), which no output of a
    // batch may be written over; none by default.
    virtual QStringList files() const;

    // The record could not be used and the operator goes on: takes the batch into this station's
    // journal instead, to be entered into the record once it can be reached. True when reserve()
    // now reserves in the journal; false (the default) when there is no journal to go to.
    virtual bool keepInJournal();
};

// What a front end answers when the record has a question about a batch: the window asks the
// operator, the command line answers from its options.
class IssueQuestions
{
public:
    virtual ~IssueQuestions() = default;

    // The record cannot be reached, or did not take the batch (`why`): whether the batch goes on
    // without being recorded.
    virtual bool goOnWithoutRecord(const QString &why) = 0;

    struct IssuedAnswer
    {
        enum class What { Cancel, MoveStart, Reissue } what = What::Cancel;
        QString reason; // Reissue: why the numbers are written again
    };
    // Some numbers of `request` were issued before. `freeStart` is the next start at which all of
    // the batch's codes are free, or -1 when it cannot move.
    virtual IssuedAnswer issuedAlready(const IssueRequest &request, qint64 freeStart) = 0;
};

// One batch's entry in the record, from its reservation to its end.
class IssueReservation
{
public:
    enum class Result {
        Reserved,     // recorded: the batch goes on
        Unrecorded,   // the batch goes on without a record (none asked for, no devices, or so answered)
        Unreachable,  // stopped: the record could not be opened (problem())
        RecordFailed, // stopped: the record could not be asked or did not take the batch (problem())
        NoFreeStart,  // stopped: no free start is left for a batch that asked for the next one (problem())
        Issued,       // stopped: the numbers were issued before and the batch was not moved or re-issued
        Withheld      // stopped before the record was asked to reserve: the check before reserving said no
    };

    struct Choices
    {
        bool startAtNextFree = false; // reserve the batch at the next free start from its own on
        bool offerFreeStart = false;  // offer the next free start when numbers were issued before
    };

    // `record` null: nothing is recorded.
    IssueReservation(IssueRecord *record, IssueQuestions &questions);

    // Asked with the request each time, just before the record is asked to reserve it (again
    // after an answer moved it): false keeps the record as it was and stops with Withheld. It
    // lets a batch be refused for what it would meet at the start it is about to get, without a
    // reservation to undo.
    using Check = std::function<bool(const IssueRequest &request)>;
    void checkBeforeReserving(Check check) { m_check = std::move(check); }

    // Reserves the numbers of `request`, which may get a later start or a re-issue reason on the
    // way, as the choices and the answers say.
    Result reserve(IssueRequest &request, const Choices &choices);
    static bool goesOn(Result result) { return result == Result::Reserved || result == Result::Unrecorded; }
    const QString &problem() const { return m_problem; }

    // Records how the batch ended, when it was reserved; an empty string, or why the record could
    // not be finished. The entry is closed either way.
    QString finish(const RecordEnd &end);

private:
    Result askToGoOn(Result stop, const QString &why);
    qint64 freeStartFor(const IssueRequest &request);
    bool answerIssued(IssueRequest &request, const IssueRecord::Reserved &reserved, const Choices &choices);

    IssueRecord *m_record;
    IssueQuestions &m_questions;
    Check m_check;
    bool m_reserved = false;
    QString m_problem;
};
