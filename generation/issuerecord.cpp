#include "generation/issuerecord.h"

QStringList IssueRecord::files() const
{
    return {};
}

bool IssueRecord::keepInJournal()
{
    return false;
}

IssueReservation::IssueReservation(IssueRecord *record, IssueQuestions &questions)
    : m_record(record)
    , m_questions(questions)
{
}

IssueReservation::Result IssueReservation::askToGoOn(Result stop, const QString &why)
{
    IssueRecord *record = m_record;
    m_record = nullptr;
    if (!m_questions.goOnWithoutRecord(why)) {
        m_problem = why;
        return stop;
    }
    // Going on: into the journal where the record keeps one, so that no batch is left out of it
    // (Reserved here: reserve again, now in the journal).
    if (record->keepInJournal()) {
        m_record = record;
        return Result::Reserved;
    }
    return Result::Unrecorded;
}

qint64 IssueReservation::freeStartFor(const IssueRequest &request)
{
    qint64 start = 0;
    return m_record->nextFreeStart(request, start) ? start : -1;
}

IssueReservation::Result IssueReservation::reserve(IssueRequest &request, const Choices &choices)
{
    m_reserved = false;
    // A batch without devices issues nothing.
    if (!m_record || request.settings.deviceCount == 0)
        return Result::Unrecorded;
    if (!m_record->open()) {
        const Result answer = askToGoOn(Result::Unreachable, m_record->error());
        if (answer != Result::Reserved)
            return answer;
    }
    request.startAtNextFree = choices.startAtNextFree;
    for (;;) {
        if (m_check && !m_check(request))
            return Result::Withheld;
        const IssueRecord::Reserved reserved = m_record->reserve(request);
        switch (reserved.status) {
        case IssueRecord::Reserved::Status::Yes:
            m_reserved = true;
            request.settings.startNumber = int(reserved.firstDevice);
            return Result::Reserved;
        case IssueRecord::Reserved::Status::NoFreeStart:
            m_problem = m_record->error();
            return Result::NoFreeStart;
        case IssueRecord::Reserved::Status::Failed: {
            const Result answer = askToGoOn(Result::RecordFailed, m_record->error());
            if (answer != Result::Reserved)
                return answer;
            continue; // reserved again, in the journal
        }
        case IssueRecord::Reserved::Status::Issued:
            break;
        }
        if (!answerIssued(request, reserved, choices))
            return Result::Issued;
    }
}

// True when the answer moved or re-issued the batch, which is then reserved again.
bool IssueReservation::answerIssued(IssueRequest &request, const IssueRecord::Reserved &reserved,
                                    const Choices &choices)
{
    const qint64 freeStart = choices.offerFreeStart ? freeStartFor(request) : -1;
    const IssueQuestions::IssuedAnswer answer = m_questions.issuedAlready(request, freeStart);
    switch (answer.what) {
    case IssueQuestions::IssuedAnswer::What::MoveStart:
        if (freeStart < 0)
            break;
        // Reserved from that start in one transaction: should another station take it meanwhile,
        // the next free start after it is reserved instead.
        request.settings.startNumber = int(freeStart);
        request.startAtNextFree = true;
        request.reissueReason.clear();
        request.reissueOver.clear();
        return true;
    case IssueQuestions::IssuedAnswer::What::Reissue:
        if (answer.reason.isEmpty())
            break;
        request.reissueReason = answer.reason;
        // Only over the batches shown: one recorded meanwhile brings the question back.
        request.reissueOver = reserved.issuedBy;
        return true;
    case IssueQuestions::IssuedAnswer::What::Cancel:
        break;
    }
    return false;
}

QString IssueReservation::finish(const RecordEnd &end)
{
    if (!m_record || !m_reserved)
        return QString();
    const bool finished = m_record->finish(end);
    const QString error = finished ? QString() : m_record->error();
    m_record = nullptr;
    m_reserved = false;
    return error;
}
