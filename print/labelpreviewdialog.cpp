/*
 * Puts a tool bar over a LabelPageView and ties the two together; position, scale and images
 * belong to the view, and the dialog only forwards to it. A page change from a button or the
 * number box scrolls the view, whose next paint reports the page on top, and that report sets the
 * number box. Print only emits a signal and leaves the dialog open, so whoever handles it decides
 * when to close.
 */
#include "print/labelpreviewdialog.h"

#include "print/labeldocument.h"
#include "print/labelpageview.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Qt's own texts of its print preview, in the language Qt's texts are shown in (Qt's catalogue
// has them; they are not ours to translate, and the names keep them out of our catalogue).
const char previewContext[] = "QPrintPreviewDialog";

// Looked up by context and English text together: a text that differs from Qt's by one letter
// finds no translation and is shown as written here.
QString qtText(const char *text)
{
    return QCoreApplication::translate(previewContext, text);
}

// The icons Qt's print preview uses, from its resources, else the style's.
QIcon qtIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    const QString path =
        QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png").arg(QLatin1String(name));
    QIcon icon(path);
    // An icon made from a path is not null even when there is no such file, so the sizes it can
    // give are asked instead.
    if (icon.availableSizes().isEmpty())
        icon = widget->style()->standardIcon(fallback);
    return icon;
}

} // namespace

LabelPreviewDialog::LabelPreviewDialog(LabelDocument &document, QWidget *parent)
    : QDialog(parent)
    , m_view(new LabelPageView(document, kKeptPages, this))
    , m_pageNumber(new QSpinBox(this))
    , m_pageTotal(new QLabel(this))
{
    setObjectName(QStringLiteral("label_preview"));
    m_view->setObjectName(QStringLiteral("label_pages"));
    auto *toolBar = new QToolBar(this);
    static const char previous[] = "Previous page";
    static const char next[] = "Next page";
    static const char zoomOut[] = "Zoom out";
    static const char zoomIn[] = "Zoom in";
    static const char fitWidth[] = "Fit width";
    static const char fitPage[] = "Fit page";
    static const char print[] = "Print";
    static const char close[] = "Close";

    QAction *back = toolBar->addAction(qtIcon("go-previous", QStyle::SP_ArrowBack, this), qtText(previous));
    QAction *forward = toolBar->addAction(qtIcon("go-next", QStyle::SP_ArrowForward, this), qtText(next));
    const qint64 pages = m_view->pageCount();
    // At least 1, so that an empty document still gives a valid range, and at most what the box's
    // int holds; the label beside it shows the full count.
    m_pageNumber->setRange(1, int(std::min<qint64>(std::max<qint64>(pages, 1), INT_MAX)));
    m_pageNumber->setObjectName(QStringLiteral("page_number"));
    // Otherwise typing 250 would jump to pages 2 and 25 on the way.
    m_pageNumber->setKeyboardTracking(false);
    toolBar->addWidget(m_pageNumber);
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(pages));
    toolBar->addWidget(m_pageTotal);
    toolBar->addSeparator();
    QAction *smaller = toolBar->addAction(qtIcon("zoom-out", QStyle::SP_ArrowDown, this), qtText(zoomOut));
    QAction *larger = toolBar->addAction(qtIcon("zoom-in", QStyle::SP_ArrowUp, this), qtText(zoomIn));
    QAction *width = toolBar->addAction(qtIcon("fit-width", QStyle::SP_TitleBarMaxButton, this), qtText(fitWidth));
    QAction *whole = toolBar->addAction(qtIcon("fit-page", QStyle::SP_TitleBarNormalButton, this), qtText(fitPage));
    toolBar->addSeparator();
    m_print = toolBar->addAction(qtIcon("print", QStyle::SP_DialogOkButton, this), qtText(print));
    m_print->setObjectName(QStringLiteral("print"));
    QAction *shut = toolBar->addAction(qtIcon("window-close", QStyle::SP_DialogCloseButton, this), qtText(close));

    back->setObjectName(QStringLiteral("previous_page"));
    forward->setObjectName(QStringLiteral("next_page"));
    smaller->setObjectName(QStringLiteral("zoom_out"));
    larger->setObjectName(QStringLiteral("zoom_in"));
    width->setObjectName(QStringLiteral("fit_width"));
    whole->setObjectName(QStringLiteral("fit_page"));
    shut->setObjectName(QStringLiteral("close"));

    // May ask for page -1, or for one past the end with the next button; the view bounds it.
    connect(back, &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(forward, &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });
    // The box counts from 1, the view from 0.
    connect(m_pageNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int number) { m_view->setCurrentPage(number - 1); });
    // The inverse of the zoom-in step, so one press of each returns to the same scale unless a
    // bound cut in.
    connect(smaller, &QAction::triggered, this, [this] { m_view->zoomBy(1 / 1.25); });
    connect(larger, &QAction::triggered, this, [this] { m_view->zoomBy(1.25); });
    connect(width, &QAction::triggered, this, [this] { m_view->setFit(LabelPageView::Fit::Width); });
    connect(whole, &QAction::triggered, this, [this] { m_view->setFit(LabelPageView::Fit::Page); });
    connect(m_print, &QAction::triggered, this, &LabelPreviewDialog::printRequested);
    connect(shut, &QAction::triggered, this, &QDialog::reject);
    connect(m_view, &LabelPageView::currentPageChanged, this, &LabelPreviewDialog::pageShown);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_view, 1);
    resize(720, 640);
}

LabelPreviewDialog::~LabelPreviewDialog() = default;

qint64 LabelPreviewDialog::pageCount() const
{
    return m_view->pageCount();
}

// Read from the scroll bar, so it is right at once after setCurrentPage(); the number box follows
// only with the next paint.
qint64 LabelPreviewDialog::currentPage() const
{
    return m_view->currentPage();
}

void LabelPreviewDialog::setCurrentPage(qint64 page)
{
    m_view->setCurrentPage(page);
}

int LabelPreviewDialog::keptPages() const
{
    return m_view->keptPages();
}

void LabelPreviewDialog::drawPagesInView()
{
    m_view->drawPagesInView();
}

// Also null for a page whose image was drawn at a scale no longer shown.
QImage LabelPreviewDialog::drawnPage(qint64 page) const
{
    return m_view->drawnPage(page);
}

void LabelPreviewDialog::pageShown(qint64 page)
{
    // Without the blocker the new number would come back through valueChanged as setCurrentPage()
    // and snap the view to the page's start: scrolling from value 39 to 45, at 20 steps a page,
    // would be pulled back to 40.
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(int(std::min<qint64>(page + 1, INT_MAX)));
}
