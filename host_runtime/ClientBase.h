#pragma once

#include "host_runtime/HostInterfaces.h"

// The host's interfaces with the slots that modules do not use answering 0, so that a host
// implements only the operations that modules rely on.

// IClient: a client implements the eight operations that modules rely on.
struct TClientBase : IClient {
    int32_t Reserved3() override { return 0; }
    int32_t Reserved5() override { return 0; }
    int32_t Reserved6() override { return 0; }
    int32_t Reserved7() override { return 0; }
    int32_t Reserved8() override { return 0; }
    int32_t Reserved10() override { return 0; }
    int32_t Reserved11() override { return 0; }
    int32_t Reserved12() override { return 0; }
    int32_t Reserved14() override { return 0; }
    int32_t Reserved16() override { return 0; }
    int32_t Reserved18() override { return 0; }
    int32_t Reserved19() override { return 0; }
    int32_t Reserved20() override { return 0; }
    int32_t Reserved21() override { return 0; }
    int32_t Reserved22() override { return 0; }
    int32_t Reserved23() override { return 0; }
    int32_t Reserved25() override { return 0; }
    int32_t Reserved26() override { return 0; }
    int32_t Reserved27() override { return 0; }
    int32_t Reserved28() override { return 0; }
    int32_t Reserved29() override { return 0; }
    int32_t Reserved30() override { return 0; }
    int32_t Reserved32() override { return 0; }
    int32_t Reserved33() override { return 0; }
    int32_t Reserved34() override { return 0; }
    int32_t Reserved35() override { return 0; }
    int32_t Reserved36() override { return 0; }
    int32_t Reserved37() override { return 0; }
    int32_t Reserved38() override { return 0; }
    int32_t Reserved40() override { return 0; }
    int32_t Reserved41() override { return 0; }
};

// IClientUIServices with the slots that modules do not use answering 0.
struct TClientUIServicesBase : IClientUIServices {
    int32_t Reserved4() override { return 0; }
    int32_t Reserved6() override { return 0; }
    int32_t Reserved7() override { return 0; }
    int32_t Reserved8() override { return 0; }
    int32_t Reserved9() override { return 0; }
    int32_t Reserved10() override { return 0; }
    int32_t Reserved11() override { return 0; }
};
