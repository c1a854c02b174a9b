/*
 * Puts the registry's refusals to the operator in modal boxes and turns the button pressed into
 * the answer the caller acts on. In both questions the default button is the one that writes
 * nothing. The overlap question takes its list from the conflicts the record holds when asked, so
 * it belongs directly after the refused reservation. Writing numbers again takes a second dialog,
 * which insists on a reason.
 */
#include "app/recorddialogs.h"

#include "generation/uitext.h"
#include "registry/registryissuerecord.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

// A record still marked Running may belong to a batch under way or to one that quit midway, so its
// words name both.
QString outcomeWords(const BatchRecord &record)
{
    switch (record.outcome) {
    case RecordOutcome::Running:
        return UiText::tr("进行中或中途退出");
    case RecordOutcome::Done:
        return UiText::tr("已完成");
    case RecordOutcome::Cancelled:
        return UiText::tr("已取消");
    case RecordOutcome::Failed:
        return UiText::tr("失败");
    }
    return QString();
}

QString conflictLines(const QVector<BatchRecord> &conflicts)
{
    QStringList lines;
    // Bounds the height of the box: 11 conflicts give 8 lines and a last one that counts the other
    // 3.
    const int shown = qMin(conflicts.size(), 8);
    for (int i = 0; i < shown; ++i) {
        const BatchRecord &r = conflicts.at(i);
        // The four strings go into one arg call, which fills them in a single pass, so a station
        // or user name that contains "%5" is not taken for a place marker.
        lines << UiText::tr("设备 %1 至 %2（%3，%4，%5，%6）")
                     .arg(r.firstDevice)
                     .arg(r.lastDevice)
                     .arg(r.station, r.osUser, r.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                          outcomeWords(r));
    }
    if (conflicts.size() > shown)
        lines << UiText::tr("另有 %1 个批次").arg(conflicts.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Holds a reference to the record, not a copy: the record must outlive this object.
RecordDialogs::RecordDialogs(QWidget *parent, const RegistryIssueRecord &record)
    : m_parent(parent)
    , m_record(record)
{
}

bool RecordDialogs::goOnWithoutRecord(const QString &why)
{
    // The operator's words first; the record's own reason, as the database gave it, on demand.
    // Not writing is the default: Enter must not make numbers another station may have issued.
    QMessageBox box(QMessageBox::Warning, UiText::tr("登记册无法使用"),
                    UiText::tr(
                        "无法使用编号登记册，本批次的编号不能登记，也无法确认这些编号没有被其他工作站发放过。\n\n"
                        "建议先恢复登记册的连接再生成。仍要不登记就生成吗？"),
                    QMessageBox::NoButton, m_parent);
    box.setObjectName(QStringLiteral("registry_unreachable"));
    box.setDetailedText(why);
    QPushButton *cancel = box.addButton(UiText::tr("不生成"), QMessageBox::RejectRole);
    QPushButton *goOn = box.addButton(UiText::tr("不登记，继续生成"), QMessageBox::DestructiveRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // The return value of exec does not identify an added button, so the button itself is
    // compared. Escape and closing the box count as the cancel button.
    return box.clickedButton() == goOn;
}

// A negative freeStart means there is no number to move to, and that button is left out. On cancel
// the answer goes back as constructed, so its default must stay the one that writes nothing.
IssueQuestions::IssuedAnswer RecordDialogs::issuedAlready(const IssueRequest &request, qint64 freeStart)
{
    const NewBatch batch = RegistryIssueRecord::newBatchOf(request);
    QMessageBox box(
        QMessageBox::Warning, UiText::tr("编号已发放"),
        UiText::tr(
            "设备 %1 至 %2 中有编号已登记发放：\n\n%3\n\n可以取消、从下一个未发放的编号开始，或者填写原因后再次生成。")
            .arg(batch.firstDevice)
            .arg(batch.firstDevice + batch.deviceCount - 1)
            .arg(conflictLines(m_record.conflicts())),
        QMessageBox::NoButton, m_parent);
    box.setObjectName(QStringLiteral("registry_overlap"));
    QPushButton *cancel = box.addButton(UiText::tr("取消"), QMessageBox::RejectRole);
    QPushButton *moveStart =
        freeStart >= 0 ? box.addButton(UiText::tr("从 %1 开始").arg(freeStart), QMessageBox::AcceptRole) : nullptr;
    QPushButton *reissue = box.addButton(UiText::tr("再次生成"), QMessageBox::DestructiveRole);
    box.setDefaultButton(cancel);
    box.exec();
    IssuedAnswer answer;
    // The null test matters when the button was not offered: a null clickedButton would otherwise
    // compare equal to it.
    if (moveStart && box.clickedButton() == moveStart) {
        answer.what = IssuedAnswer::What::MoveStart;
        return answer;
    }
    if (box.clickedButton() != reissue)
        return answer;
    // The reason is kept with the re-issue's record: an empty one keeps the question open, and
    // says why, until there is one or the operator cancels.
    QString label = UiText::tr("这些编号已经发放过。再次生成的原因：");
    for (;;) {
        QInputDialog ask(m_parent);
        ask.setObjectName(QStringLiteral("registry_reissue_reason"));
        ask.setWindowTitle(UiText::tr("再次生成"));
        ask.setInputMode(QInputDialog::TextInput);
        ask.setLabelText(label);
        // Cancelling here gives up the whole request; it does not lead back to the first box.
        if (ask.exec() != QDialog::Accepted)
            return answer;
        // Trimming makes a reason of blanks count as empty.
        const QString reason = ask.textValue().trimmed();
        if (!reason.isEmpty()) {
            answer.what = IssuedAnswer::What::Reissue;
            answer.reason = reason;
            return answer;
        }
        label = UiText::tr("请填写原因：再次生成的编号与已发放的编号相同，登记册要记下为什么再次生成。\n"
                           "这些编号已经发放过。再次生成的原因：");
    }
}

QString recordNotFinishedMessage(const QString &error)
{
    if (error.isEmpty())
        return QString();
    return UiText::tr("登记册未能记下本批次的结果：%1").arg(error);
}
