#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

// The wear of a label printed on a thermal printer and left on a charging pile outdoors, as a
// fixed model with a seed. The page's resolution stands for the printer's (203 or 300 dpi):
//  1. dot dropouts: a share of the printer's dots lost, each a round speck one dot wide, scattered
//     over the page (a dirty or failing print head, paper flecks);
//  2. a scratch: one straight band of lost ink across the page, a uniformly random line through
//     the symbol (any angle, any distance from its centre up to half its side);
//  3. low contrast: the print faded to grey on a greyed ground;
//  4. blur: the softness of a worn print seen by a phone's camera, a Gaussian of fixed radius.
// The scratch, the fading and the blur are in millimetres of the label, the same at both
// resolutions for the same seed.
// Round figures, each standing for something physical (bench/README.md tells what other strengths
// gave); none was fitted to make a level reach a share.
struct WearModel
{
    double lostDots = 0.15;       // the share of the printer's dots lost
    double scratchWidthMm = 0.20; // a fingernail's or a key's scratch
    int inkGrey = 95;             // what black prints as after fading, 0..255
    int groundGrey = 205;         // what white paper has become
    double blurSigmaMm = 0.10;    // a soft print seen slightly out of focus
};

// The scratch's line for a seed: its unit normal (nx, ny) and its signed distance from the symbol's
// centre along it, in pixels, and its half width; the points p of the scratch are those with
// |(p - centre) . n - offset| <= halfWidth.
struct ScratchLine
{
    double nx = 0;
    double ny = 0;
    double offset = 0;
    double halfWidth = 0;
    QPointF centre;

    // Whether the scratch's band crosses the rectangle (pixels of the page).
    bool crosses(const QRectF &area) const;
};
ScratchLine scratchLine(double dpi, const QRectF &symbol, std::uint32_t seed, const WearModel &model = WearModel());

// A seed for one label from its code text: the same text gets the same damage whoever drew its
// symbol, at any level and any resolution.
std::uint32_t wearSeed(const QString &codeText);

// The page (grey, one byte per pixel, rendered at `dpi`) after the model's wear with `seed`;
// `symbol` is where the symbol lies on the page, in pixels.
QImage wear(const QImage &page, double dpi, const QRectF &symbol, std::uint32_t seed,
            const WearModel &model = WearModel());
