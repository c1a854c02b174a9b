#include "app/summaryline.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QStringList>
#include <QUrl>

namespace {

constexpr int kMargin = 5;
const QChar kWrapHere(0x200B); // a zero-width space: a place to break a line that has no space

// A path has no spaces to wrap at: let it wrap after each separator.
QString wrappable(QString text)
{
    for (const QChar separator :
         {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('-'), QLatin1Char('_'), QLatin1Char('.')})
        text.replace(separator, QString(separator) + kWrapHere);
    return text;
}

// The path, then shorter and shorter forms of it for a line that cannot hold it whole: its middle
// folders left out one by one (keeping its first folder and its last two parts), then only its
// last two parts, then only its last, each behind a "…".
QStringList shortenings(const QString &path)
{
    const QString separator = QString(QDir::separator());
    const QString dots = QString(QChar(0x2026));
    QStringList forms = {path};
    const QStringList parts = path.split(separator);
    const int root = parts.value(0).isEmpty() ? 1 : 0; // an absolute path starts with an empty part
    const int n = int(parts.size());
    for (int dropped = 1; root + 1 + dropped <= n - 2; ++dropped)
        forms << (parts.mid(0, root + 1) + QStringList{dots} + parts.mid(root + 1 + dropped)).join(separator);
    if (n - root > 2)
        forms << (QStringList{dots} + parts.mid(n - 2)).join(separator);
    if (n - root > 1)
        forms << (QStringList{dots} + parts.mid(n - 1)).join(separator);
    return forms;
}

} // namespace

SummaryLine::SummaryLine(QWidget *parent, int x, int y)
    : QLabel(parent)
    , m_x(x)
    , m_y(y)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, [this] {
        if (!m_folder.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder));
    });
    parent->installEventFilter(this);
    place();
}

void SummaryLine::say(const QString &before, const QString &path, const QString &after, const QString &folder,
                      const QString &hint)
{
    m_before = before;
    m_path = QDir::toNativeSeparators(path);
    m_after = after;
    m_folder = folder.isEmpty() ? path : folder;
    m_statement = before + m_path + after;
    setToolTip(hint.isEmpty() ? m_statement : m_statement + QLatin1Char('\n') + hint);
    fit();
}

void SummaryLine::sayPlain(const QString &text, const QString &hint)
{
    m_before = text;
    m_path.clear();
    m_after.clear();
    m_folder.clear();
    m_statement = text;
    setToolTip(hint.isEmpty() || text.isEmpty() ? text : text + QLatin1Char('\n') + hint);
    fit();
}

void SummaryLine::clearLine()
{
    sayPlain(QString());
}

bool SummaryLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void SummaryLine::place()
{
    const QWidget *box = parentWidget();
    setGeometry(m_x, m_y, qMax(0, box->width() - m_x - kMargin), qMax(0, box->height() - m_y - kMargin));
    fit();
}

QString SummaryLine::html(const QString &shownPath) const
{
    QString text = wrappable(m_before).toHtmlEscaped();
    if (!m_path.isEmpty()) {
        text += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(QUrl::fromLocalFile(m_folder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         wrappable(shownPath).toHtmlEscaped());
    }
    text += wrappable(m_after).toHtmlEscaped();
    // Lines about as high as the form's Latin face sets them (Qt's rich text takes a line height
    // only in percent of the line's own): the CJK face's line spacing is a third more, which would
    // leave the room two lines where it holds three.
    const int lineHeight = 78;
    return QStringLiteral("<div style=\"line-height:%1%\">%2</div>").arg(lineHeight).arg(text);
}

void SummaryLine::fit()
{
    if (m_statement.isEmpty()) {
        clear();
        return;
    }
    // The whole path when it fits; else shorter forms of it, down to its last part.
    const QStringList forms = shortenings(m_path);
    for (const QString &shown : forms) {
        setText(html(shown));
        if (heightForWidth(width()) <= height())
            return;
    }
    // Not even so: the words after the path are left to the tip.
    const QString after = m_after;
    m_after.clear();
    for (const QString &shown : forms) {
        setText(html(shown));
        if (heightForWidth(width()) <= height())
            break;
    }
    m_after = after;
}
