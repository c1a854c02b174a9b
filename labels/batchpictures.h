#pragma once

#include "labels/labelcanvases.h"
#include "labels/batchtuning.h"
#include "labels/labeloptions.h"
#include "labels/labelpreview.h"

#include "generation/batchcomposer.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

// The picture of one label: made already on the window thread, or a way for a worker to paint it.
struct LabelPicture
{
    QImage image;
    std::function<QImage()> paint; // when set, safe to run on any thread
};

// How the label pictures of a batch are made, chosen once when the batch starts:
// - grabbed: every label is shown on its canvas and the canvas grabbed;
// - composed (framed label): the canvas is grabbed once as a ground and each label's three
//   changing parts are rendered onto it, once a composed picture has come out identical to a grab;
// - painted by the workers (either label): no widget takes part, once a label painted without
//   widgets has come out identical to its grab (the framed label on a ground grabbed once).
// Each way that stands in for the grab checks itself against the grab before it is trusted.
class BatchPictures
{
public:
    enum class Way { Grabbed, Composed, PaintedByWorkers };

    virtual ~BatchPictures() = default;

    // The way for a batch whose first label is `first` (null: the batch has no label).
    static std::unique_ptr<BatchPictures> choose(const LabelCanvases &canvases, const LabelPreview &preview,
                                                 const LabelOptions &options, const BatchTuning &tuning,
                                                 const LabelCall *first);

    // How a worker paints the picture of the batch's first label `first` (showing `texts`, its
    // symbol at `level`) before the way is chosen, to start warm (LabelExportPool::warmUp): the
    // borderless label painted without widgets, at the canvas's layout as it stands; for other
    // labels no picture. Only a warm-up: no file is made of it.
    static std::function<QImage()> warmUpPainting(const LabelCanvases &canvases, const LabelOptions &options,
                                                  const BatchTuning &tuning, const LabelCall &first,
                                                  const LabelTexts &texts, QrLevel level);

    // Gets this thread ready for a batch's first pictures; LabelCanvases::build() has it done when
    // the event loop first runs. Both canvases are rendered: a canvas that is not on a screen (the
    // window's label box while it is hidden, the command line's host) is laid out at its first
    // render, and every widget of its window gets its pending move and resize events then, the
    // menus' first ones loading their texts' fonts (some 8 ms). And the borderless label is
    // painted without widgets at the canvas's layout, which makes this thread's font engine for
    // its number: a look-up under Qt's one font mutex, which a batch's workers take in turn while
    // they warm up. Every picture is dropped.
    static void warmUpThisThread(const LabelCanvases &canvases);

    // Whether each label must be on the preview before its picture is taken.
    virtual bool needsPreview() const { return true; }
    // The picture of the label `call`, which the preview shows when needsPreview().
    virtual LabelPicture take(const LabelCall &call, const LabelTexts &texts) = 0;
    // How the pictures taken so far were made.
    virtual Way way() const = 0;

    // Where the symbol stands in every picture, in picture pixels.
    QRect symbolArea() const { return m_symbolArea; }

protected:
    QRect m_symbolArea;
};
