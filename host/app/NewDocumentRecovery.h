#pragma once

class QWidget;

namespace host {

class THost;

// At start-up: lists the journals of never-saved documents that sessions left without
// closing them and asks whether to recover them (each as a new unsaved document), discard
// them or keep them for later.
void OfferNewDocumentRecovery(THost& Host, QWidget* Parent);

} // namespace host
