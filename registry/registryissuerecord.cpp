#include "registry/registryissuerecord.h"

RegistryIssueRecord::RegistryIssueRecord(const QString &setting)
    : m_setting(setting)
{
}

NewBatch RegistryIssueRecord::newBatchOf(const IssueRequest &request)
{
    NewBatch batch = NewBatch::of(request.settings, request.outputFolder);
    batch.station = stationNameInUse(request.station);
    batch.reissue = !request.reissueReason.isEmpty();
    batch.reissueReason = request.reissueReason;
    batch.startAtNextFree = request.startAtNextFree;
    batch.reissueOver = request.reissueOver;
    return batch;
}

bool RegistryIssueRecord::open()
{
    if (m_registry.open(registrySettingInUse(m_setting)))
        return true;
    m_error = m_registry.error();
    return false;
}

IssueRecord::Reserved RegistryIssueRecord::reserve(const IssueRequest &request)
{
    const Reservation reservation = m_registry.reserve(newBatchOf(request));
    m_conflicts = reservation.conflicts;
    Reserved reserved;
    switch (reservation.status) {
    case Reservation::Status::Reserved:
        m_id = reservation.id;
        reserved.status = Reserved::Status::Yes;
        reserved.firstDevice = reservation.firstDevice;
        return reserved;
    case Reservation::Status::Conflict:
        if (reservation.noFreeStart)
            break;
        reserved.status = Reserved::Status::Issued;
        for (const BatchRecord &record : reservation.conflicts)
            reserved.issuedBy.append(record.id);
        return reserved;
    case Reservation::Status::Error:
        break;
    }
    reserved.status = reservation.noFreeStart ? Reserved::Status::NoFreeStart : Reserved::Status::Failed;
    m_error = reservation.error;
    return reserved;
}

bool RegistryIssueRecord::nextFreeStart(const IssueRequest &request, qint64 &start)
{
    const NextFree next = m_registry.nextFreeStart(newBatchOf(request));
    if (!next.ok) {
        m_error = next.error;
        return false;
    }
    start = next.start;
    return true;
}

bool RegistryIssueRecord::finish(const RecordEnd &end)
{
    const bool finished = m_registry.finish(m_id, end.outcome, end.lastDevice);
    if (!finished)
        m_error = m_registry.error();
    m_registry.close();
    m_id = 0;
    return finished;
}
