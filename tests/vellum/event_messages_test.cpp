/*
 * Checks the exact text of the messages sent to the script, whose fields are separated by bars, by
 * comparing each formatter's result with a literal.
 */
#include "EventMessages.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Vellum;

TEST(EventMessages, Formats) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // Scales have six decimals, rounded, and no exponent: 1.23456789 becomes 1.234568 and 1e20 is
    // written out in full. Taps keep negative coordinates down to the smallest int, and an empty
    // error still keeps its bar.
    const Case cases[] = {
        {LoadCompleteMessage(12, 612, 792), "loadComplete|12|612|792|"},
        {LoadCompleteMessage(0, 0, 0), "loadComplete|0|0|0|"},
        {PageChangedMessage(1, 12), "pageChanged|1|12"},
        {PageChangedMessage(12, 12), "pageChanged|12|12"},
        {ScaleMessage(1), "scale|1.000000"},
        {ScaleMessage(0.2), "scale|0.200000"},
        {ScaleMessage(0.25), "scale|0.250000"},
        {ScaleMessage(3), "scale|3.000000"},
        {ScaleMessage(1.23456789), "scale|1.234568"},
        {ScaleMessage(1e20), "scale|100000000000000000000.000000"},
        {ScaleMessage(-0.5), "scale|-0.500000"},
        {PageSingleTapMessage(3, 100, 250), "pageSingleTap|3|100|250"},
        {PageSingleTapMessage(1, -5, -2147483647 - 1), "pageSingleTap|1|-5|-2147483648"},
        {ErrorMessage("Document is not a valid PDF."), "error|Document is not a valid PDF."},
        {ErrorMessage(""), "error|"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}
