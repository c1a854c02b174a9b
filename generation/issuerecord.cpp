#include "generation/issuerecord.h"

#include "generation/batchcheck.h"

IssueReservation::IssueReservation(IssueRecord *record, IssueQuestions &questions)
    : m_record(record)
    , m_questions(questions)
{
}

IssueReservation::Result IssueReservation::askToGoOn(Result stop, const QString &why)
{
    m_record = nullptr;
    if (m_questions.goOnWithoutRecord(why))
        return Result::Unrecorded;
    m_problem = why;
    return stop;
}

qint64 IssueReservation::freeStartFor(const BatchSettings &settings)
{
    qint64 start = 0;
    if (!m_record->nextFreeStart(settings, settings.startNumber, start))
        return -1;
    return start + settings.deviceCount - 1 <= kLastDeviceNumber ? start : -1;
}

IssueReservation::Result IssueReservation::reserve(IssueRequest &request, const Choices &choices)
{
    m_reserved = false;
    // A batch without devices issues nothing.
    if (!m_record || request.settings.deviceCount == 0)
        return Result::Unrecorded;
    if (!m_record->open())
        return askToGoOn(Result::Unreachable, m_record->error());
    if (choices.startAtNextFree) {
        qint64 start = 0;
        if (!m_record->nextFreeStart(request.settings, request.settings.startNumber, start))
            return askToGoOn(Result::RecordFailed, m_record->error());
        if (start + request.settings.deviceCount - 1 > kLastDeviceNumber)
            return Result::NoFreeStart;
        request.settings.startNumber = int(start);
    }
    for (;;) {
        switch (m_record->reserve(request)) {
        case IssueRecord::Reserved::Yes:
            m_reserved = true;
            return Result::Reserved;
        case IssueRecord::Reserved::Failed:
            return askToGoOn(Result::RecordFailed, m_record->error());
        case IssueRecord::Reserved::Issued:
            break;
        }
        if (!answerIssued(request, choices))
            return Result::Issued;
    }
}

// True when the answer moved or re-issued the batch, which is then reserved again.
bool IssueReservation::answerIssued(IssueRequest &request, const Choices &choices)
{
    const qint64 freeStart = choices.offerFreeStart ? freeStartFor(request.settings) : -1;
    const IssueQuestions::IssuedAnswer answer = m_questions.issuedAlready(request, freeStart);
    switch (answer.what) {
    case IssueQuestions::IssuedAnswer::What::MoveStart:
        if (freeStart < 0)
            break;
        request.settings.startNumber = int(freeStart);
        request.reissueReason.clear();
        return true;
    case IssueQuestions::IssuedAnswer::What::Reissue:
        if (answer.reason.isEmpty())
            break;
        request.reissueReason = answer.reason;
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
