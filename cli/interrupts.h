#pragma once

// SIGINT and SIGTERM, turned into a request that the batch checks between labels: a signal
// stops the batch after the label in hand, as Cancel does in the window, instead of ending the
// process with a picture or the list half made.
namespace interrupts {

// Installs the handlers; from then on the signals only set the request.
void install();
// The signal that asked the batch to stop, or 0.
int requested();
// Whether the reader of standard output has gone (a closed pipe, as `| head -1` leaves it): the
// list streamed there cannot be written any more. SIGPIPE is ignored from install() on, so that a
// write there fails and is told instead of ending the process without a word or a record.
bool standardOutputClosed();

} // namespace interrupts
