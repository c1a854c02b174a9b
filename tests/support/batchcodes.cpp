/*
 * Encodes each label text of a composed batch to find its widest and narrowest symbols, and runs a
 * binary search over prefix lengths on top of that scan.
 */
#include "tests/support/batchcodes.h"

#include "generation/batchcomposer.h"
#include "labels/symbollevel.h"
#include "qr/qrsymbol.h"

#include <climits>

namespace {

int rankOf(int width)
{
    // Width 0 means no symbol holds the text, so it outranks 177 as widest and loses to 21 as
    // narrowest.
    return width == 0 ? INT_MAX : width;
}

bool within(const BatchSettings &settings, int modules)
{
    const int width = widestOfEveryCode(settings).width;
    // A batch without labels also gives width 0 and so counts as not fitting.
    return width > 0 && width <= modules;
}

} // namespace

WidestCode widestOfEveryCode(const BatchSettings &settings)
{
    WidestCode widest;
    bool any = false;
    for (const BatchStep &step : composeBatch(settings)) {
        if (step.type != BatchStep::Label)
            continue;
        const int width = QrSymbol::widthOf(step.call.code, qrLevelOf(settings.errorCorrection));
        if (!any || rankOf(width) > rankOf(widest.width)) {
            widest.width = width;
            widest.code = step.call.code;
        }
        if (!any || rankOf(width) < rankOf(widest.narrowest))
            widest.narrowest = width;
        any = true;
    }
    return widest;
}

int longestPrefixWithin(BatchSettings settings, int modules)
{
    const QString prefix = settings.urlPrefix;
    settings.urlPrefix.clear();
    if (!within(settings, modules))
        return -1;
    int low = 0, high = prefix.size();
    while (low < high) {
        // Rounds up so that low = mid moves on: low 3 and high 4 give 4, where 3 would loop
        // forever.
        const int mid = (low + high + 1) / 2;
        settings.urlPrefix = prefix.left(mid);
        if (within(settings, modules))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}
