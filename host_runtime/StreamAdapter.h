#pragma once

#include "host_runtime/HostInterfaces.h"
#include "platform/streaming/Stream.h"

#include <memory>

// A stream over a byte-stream interface of the host protocol.
namespace rt {

class TIStreamAdapter : public streaming::TStream {
public:
    // Holds a reference to the stream.
    explicit TIStreamAdapter(IStream* stream);

    // The bytes done; -1 when the stream failed before doing any.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // An origin other than beginning, current and end fails with "Unknown seek origin".
    // When the stream refuses the move, the answer is its current position.
    int64_t Seek(int64_t offset, streaming::TSeekOrigin origin) override;
    // Fails with "Error setting stream size" when the stream refuses.
    void SetSize(int64_t size) override;

private:
    TRef<IStream> FStream;
};

std::unique_ptr<TIStreamAdapter> CreateStreamAdapter(IStream* stream);

} // namespace rt
