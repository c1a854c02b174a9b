#include "bench/survival/wear.h"

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Uniform numbers in [0, 1) from the generator's bits: the same on every standard library, where
// the library's own distributions may differ.
class Draw
{
public:
    explicit Draw(std::uint32_t seed)
        : m_generator(seed)
    {
    }
    double next() { return double(m_generator() >> 8) * (1.0 / 16777216.0); }

private:
    std::mt19937 m_generator;
};

// Ink coverage per pixel, 0 (paper) to 1 (black), row by row.
struct Ink
{
    int width = 0;
    int height = 0;
    QVector<float> cover;

    float &at(int x, int y) { return cover[y * width + x]; }
};

Ink inkOf(const QImage &page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    Ink ink;
    ink.width = grey.width();
    ink.height = grey.height();
    ink.cover.resize(ink.width * ink.height);
    for (int y = 0; y < ink.height; ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < ink.width; ++x)
            ink.at(x, y) = 1.0f - row[x] / 255.0f;
    }
    return ink;
}

// Takes the ink off a disc (centre and radius in pixels), by the share of each pixel it covers:
// a speck smaller than a pixel lightens it rather than vanishing or whitening it whole.
void dropDisc(Ink &ink, double cx, double cy, double radius)
{
    constexpr int samples = 4;
    const int x0 = std::max(0, int(std::floor(cx - radius)));
    const int x1 = std::min(ink.width - 1, int(std::floor(cx + radius)));
    const int y0 = std::max(0, int(std::floor(cy - radius)));
    const int y1 = std::min(ink.height - 1, int(std::floor(cy + radius)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double dx = x + (sx + 0.5) / samples - cx;
                    const double dy = y + (sy + 0.5) / samples - cy;
                    inside += dx * dx + dy * dy <= radius * radius;
                }
            }
            ink.at(x, y) *= 1.0f - float(inside) / (samples * samples);
        }
    }
}

// Specks one pixel (one printer dot) wide, as many as the share of lost dots gives for discs of
// that size, at random places: some overlap, as lost dots do.
void dropDots(Ink &ink, const WearModel &model, Draw &draw)
{
    constexpr double radius = 0.5;
    const int count = int(std::lround(model.lostDots * ink.width * ink.height / (M_PI * radius * radius)));
    for (int i = 0; i < count; ++i) {
        const double x = draw.next() * ink.width;
        const double y = draw.next() * ink.height;
        dropDisc(ink, x, y, radius);
    }
}

// The scratch's line from the generator's first two numbers: any angle, and any distance from the
// symbol's centre up to half its side, so that every line that crosses the symbol's inscribed
// circle is as likely.
ScratchLine drawScratchLine(double pxPerMm, const QRectF &symbol, const WearModel &model, Draw &draw)
{
    const double angle = draw.next() * M_PI;
    ScratchLine line;
    line.offset = (draw.next() - 0.5) * std::min(symbol.width(), symbol.height());
    line.nx = -std::sin(angle);
    line.ny = std::cos(angle);
    line.centre = symbol.center();
    line.halfWidth = model.scratchWidthMm / 2 * pxPerMm;
    return line;
}

// A straight band of lost ink along the scratch's line. Its edges cover the share of each pixel
// they cross.
void scratch(Ink &ink, const ScratchLine &line)
{
    if (line.halfWidth <= 0)
        return; // the model without its scratch: no faint line of half-covered pixels either
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            const double distance =
                std::abs((x + 0.5 - line.centre.x()) * line.nx + (y + 0.5 - line.centre.y()) * line.ny - line.offset);
            const double covered = std::clamp(line.halfWidth - distance + 0.5, 0.0, 1.0);
            ink.at(x, y) *= float(1.0 - covered);
        }
    }
}

QVector<float> gaussian(double sigma)
{
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    QVector<float> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = float(std::exp(-i * i / (2 * sigma * sigma)));
    for (float &k : kernel)
        k = float(k / sum);
    return kernel;
}

// Separable Gaussian blur of one plane, the edges extended.
QVector<float> blur(const QVector<float> &plane, int width, int height, double sigma)
{
    const QVector<float> kernel = gaussian(sigma);
    const int radius = kernel.size() / 2;
    QVector<float> across(plane.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[k + radius] * plane[y * width + std::clamp(x + k, 0, width - 1)];
            across[y * width + x] = sum;
        }
    }
    QVector<float> down(plane.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[k + radius] * across[std::clamp(y + k, 0, height - 1) * width + x];
            down[y * width + x] = sum;
        }
    }
    return down;
}

} // namespace

bool ScratchLine::crosses(const QRectF &area) const
{
    const QPointF corners[] = {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
    double lowest = 0, highest = 0;
    for (int i = 0; i < 4; ++i) {
        const double along = (corners[i].x() - centre.x()) * nx + (corners[i].y() - centre.y()) * ny - offset;
        lowest = i == 0 ? along : std::min(lowest, along);
        highest = i == 0 ? along : std::max(highest, along);
    }
    return lowest <= halfWidth && highest >= -halfWidth;
}

ScratchLine scratchLine(double dpi, const QRectF &symbol, std::uint32_t seed, const WearModel &model)
{
    Draw draw(seed);
    return drawScratchLine(dpi / 25.4, symbol, model, draw);
}

std::uint32_t wearSeed(const QString &codeText)
{
    // FNV-1a over the UTF-8 bytes.
    std::uint32_t hash = 2166136261u;
    for (const char byte : codeText.toUtf8()) {
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash;
}

QImage wear(const QImage &page, double dpi, const QRectF &symbol, std::uint32_t seed, const WearModel &model)
{
    const double pxPerMm = dpi / 25.4;
    Draw draw(seed);
    Ink ink = inkOf(page);
    // The scratch takes the first numbers, so that it lies alike at every resolution.
    scratch(ink, drawScratchLine(pxPerMm, symbol, model, draw));
    dropDots(ink, model, draw);

    QVector<float> grey(ink.cover.size());
    for (int i = 0; i < grey.size(); ++i)
        grey[i] = float(model.groundGrey - (model.groundGrey - model.inkGrey) * ink.cover[i]);
    if (model.blurSigmaMm > 0)
        grey = blur(grey, ink.width, ink.height, model.blurSigmaMm * pxPerMm);

    QImage worn(ink.width, ink.height, QImage::Format_Grayscale8);
    for (int y = 0; y < ink.height; ++y) {
        uchar *row = worn.scanLine(y);
        for (int x = 0; x < ink.width; ++x)
            row[x] = uchar(std::clamp(int(std::lround(grey[y * ink.width + x])), 0, 255));
    }
    return worn;
}
