#pragma once

class TTextDocument;

// After a document's file is loaded: for each journal of the file that a session left
// without closing it (a crash or a kill), asks whether to recover its unsaved changes,
// discard them or keep the journal for later. Recovered onto the file when it still has
// the bytes the journal names, the changes make the document modified; onto a file that
// changed since, they open as a new unsaved document beside it.
void OfferRecovery(TTextDocument& document);
