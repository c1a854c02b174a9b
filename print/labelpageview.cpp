/*
 * Scrolls through a column of label pages of which only a few exist as images. The vertical scroll
 * bar alone holds the position, in steps of a page; the pages in view, the pixel offsets and the
 * rectangles are worked out from it and the current scale each time they are needed. Painting
 * shows the images that match the present page size, leaves white sheets for the rest and starts a
 * timer. When that fires, the missing pages are drawn, old images are dropped and another paint is
 * asked for.
 */
#include "print/labelpageview.h"

#include "print/labeldocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kMargin = 16; // around the pages
constexpr int kGap = 12;    // between two pages
// A page is drawn at most this many pixels on its longer side: the largest zoom.
constexpr qreal kLargestPagePixels = 4000;
// Also the floor for a fitted view narrower than its two margins, whose scale would come out
// negative.
constexpr qreal kSmallestPixelsPerMm = 0.5;
// The pages kept besides those in view take at most this many bytes.
constexpr qint64 kKeptBytes = 64 * 1024 * 1024;

} // namespace

LabelPageView::LabelPageView(LabelDocument &document, int keptPages, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_document(document)
    , m_keptPages(std::max(keptPages, 1))
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_drawSoon.setSingleShot(true);
    m_drawSoon.setInterval(0);
    connect(&m_drawSoon, &QTimer::timeout, this, &LabelPageView::drawPagesInView);
    // Fine steps of a page for batches of any size, within the scroll bar's int.
    const qint64 pages = std::max<qint64>(pageCount(), 1);
    // 200 million pages get 2147483646 / 200000000 = 10 steps each instead of 20, so that pages
    // times steps still fits an int.
    m_stepsPerPage = int(std::max<qint64>(1, std::min<qint64>(20, (INT_MAX - 1) / pages)));
    updateScrollBars();
}

qint64 LabelPageView::pageCount() const
{
    return m_document.pageCount();
}

qreal LabelPageView::pixelsPerMm() const
{
    const QSizeF pageMm = m_document.pageSizeMm();
    if (pageMm.isEmpty())
        return 1;
    // A 53.4 x 34 mm page stops at 4000 / 53.4, about 74.9 pixels per millimetre, in the fit modes
    // too.
    const qreal largest = kLargestPagePixels / std::max(pageMm.width(), pageMm.height());
    qreal scale = m_zoom;
    if (m_fit != Fit::Free) {
        const qreal across = (viewport()->width() - 2 * kMargin) / pageMm.width();
        const qreal down = (viewport()->height() - 2 * kMargin) / pageMm.height();
        scale = m_fit == Fit::Width ? across : std::min(across, down);
    }
    return std::max(kSmallestPixelsPerMm, std::min(scale, largest));
}

QSize LabelPageView::pageSize() const
{
    const QSizeF pageMm = m_document.pageSizeMm();
    const qreal scale = pixelsPerMm();
    return QSize(std::max(1, int(std::lround(pageMm.width() * scale))),
                 std::max(1, int(std::lround(pageMm.height() * scale))));
}

qint64 LabelPageView::stride() const
{
    return pageSize().height() + kGap;
}

qint64 LabelPageView::scrolledPixels() const
{
    // With 20 steps a page and a stride of 312, value 45 gives 45 * 312 / 20 = 702 pixels, a
    // quarter into page 2.
    return verticalScrollBar()->value() * stride() / m_stepsPerPage;
}

qint64 LabelPageView::firstPageInView() const
{
    // The stride cancels out: value 45 at 20 steps is page 2 at any scale, so the page can be read
    // before or after a zoom or resize. An empty document gives 0.
    return std::min(std::max<qint64>(scrolledPixels() / stride(), 0), std::max<qint64>(pageCount() - 1, 0));
}

qint64 LabelPageView::lastPageInView() const
{
    const qint64 bottom = scrolledPixels() + viewport()->height();
    // With a stride of 312, an unscrolled view 700 pixels high ends in page (700 - 16) / 312 = 2.
    // Without pages this is -1, below firstPageInView(), so the loops over the view do nothing.
    return std::min((bottom - kMargin) / stride(), pageCount() - 1);
}

QRect LabelPageView::pageRect(qint64 page) const
{
    const QSize size = pageSize();
    const int x = std::max(kMargin, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    // Taken in 64 bits, as page * stride() can outgrow an int; the result fits one only for pages
    // near the view.
    const qint64 y = kMargin + page * stride() - scrolledPixels();
    return QRect(QPoint(x, int(y)), size);
}

qint64 LabelPageView::currentPage() const
{
    return firstPageInView();
}

void LabelPageView::setCurrentPage(qint64 page)
{
    page = std::min(std::max<qint64>(page, 0), std::max<qint64>(pageCount() - 1, 0));
    verticalScrollBar()->setValue(int(page * m_stepsPerPage));
}

void LabelPageView::setFit(Fit fit)
{
    const qint64 page = currentPage();
    // Read while m_fit still has the old mode, so that leaving a fit freezes the scale on screen.
    if (fit == Fit::Free)
        m_zoom = pixelsPerMm();
    m_fit = fit;
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
}

void LabelPageView::zoomBy(qreal factor)
{
    const qint64 page = currentPage();
    // Read before m_fit becomes Free: a page fitted at 10 pixels per millimetre goes to 12.5 with
    // a factor of 1.25, whatever m_zoom held.
    m_zoom = pixelsPerMm() * factor;
    m_fit = Fit::Free;
    m_zoom = pixelsPerMm(); // within bounds
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
}

void LabelPageView::updateScrollBars()
{
    const qint64 pages = pageCount();
    // The last page may come to the top of the view.
    verticalScrollBar()->setRange(0, int(std::max<qint64>(pages - 1, 0) * m_stepsPerPage));
    // A quarter of a page, 5 steps of 20; at least 1, since the division gives 0 below 4 steps a
    // page.
    verticalScrollBar()->setSingleStep(std::max(1, m_stepsPerPage / 4));
    verticalScrollBar()->setPageStep(m_stepsPerPage);
    const int wide = pageSize().width() + 2 * kMargin - viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, wide));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void LabelPageView::resizeEvent(QResizeEvent *event)
{
    const qint64 page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    setCurrentPage(page);
}

void LabelPageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// An image of another size does not count, so after a zoom the old ones are no longer found and go
// as later draws push them out. The pointer holds only until m_drawn changes.
const LabelPageView::Drawn *LabelPageView::find(qint64 page) const
{
    const QSize size = pageSize();
    for (const Drawn &drawn : m_drawn) {
        if (drawn.page == page && drawn.image.size() == size)
            return &drawn;
    }
    return nullptr;
}

void LabelPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    bool missing = false;
    for (qint64 page = firstPageInView(); page <= lastPageInView(); ++page) {
        const QRect rect = pageRect(page);
        painter.fillRect(rect.translated(3, 3), palette().shadow());
        if (const Drawn *drawn = find(page)) {
            painter.drawImage(rect.topLeft(), drawn->image);
        } else {
            painter.fillRect(rect, Qt::white);
            missing = true;
        }
    }
    // The pages not drawn yet are drawn just after this paint, outside it: drawing a page renders
    // the label canvases, which must not happen within another widget's paint.
    if (missing)
        m_drawSoon.start();
    // m_shownPage starts at -1, so the first paint reports its page too.
    const qint64 top = currentPage();
    if (top != m_shownPage) {
        m_shownPage = top;
        emit currentPageChanged(top);
    }
}

// Adds an image even when the page cannot be drawn, with the failure in red on it. Otherwise every
// paint would find the page missing and start the timer again, without end.
void LabelPageView::keepPage(qint64 page)
{
    const QSize size = pageSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends this painter before the image is copied into m_drawn.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const qreal scale = qreal(size.width()) / m_document.pageSizeMm().width();
        if (!m_document.paintPage(painter, page, QTransform::fromScale(scale, scale))) {
            painter.setPen(Qt::red);
            painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::TextWordWrap, m_document.failure());
        }
    }
    m_drawn.push_back(Drawn{page, image});
}

void LabelPageView::drawPagesInView()
{
    const qint64 first = firstPageInView();
    const qint64 last = lastPageInView();
    bool drew = false;
    for (qint64 page = first; page <= last; ++page) {
        if (!find(page)) {
            keepPage(page);
            drew = true;
        }
    }
    if (!drew)
        return;
    // The canvases show the batch's last labels again, as the window had them.
    m_document.settleCanvases();
    // The oldest drawn pages go first, down to the few kept; the pages in view stay.
    const QSize size = pageSize();
    qint64 bytes = 0;
    for (const Drawn &drawn : m_drawn)
        bytes += drawn.image.sizeInBytes();
    // The bytes include the pages in view, which are skipped here and so may exceed both limits.
    // At the largest zoom a 53.4 x 34 mm page is 4000 x 2547 pixels of 4 bytes, about 41 MB, so
    // two already pass kKeptBytes.
    for (auto it = m_drawn.begin(); it != m_drawn.end() && (int(m_drawn.size()) > m_keptPages || bytes > kKeptBytes);) {
        const bool inView = it->page >= first && it->page <= last && it->image.size() == size;
        if (inView) {
            ++it;
            continue;
        }
        bytes -= it->image.sizeInBytes();
        it = m_drawn.erase(it);
    }
    viewport()->update();
}

QImage LabelPageView::drawnPage(qint64 page) const
{
    const Drawn *drawn = find(page);
    return drawn ? drawn->image : QImage();
}
