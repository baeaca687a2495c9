#include "host_runtime/StreamAdapter.h"

#include <algorithm>

namespace rt {

TIStreamAdapter::TIStreamAdapter(IStream* stream) : FStream(stream) {}

namespace {
// The bytes done, or -1 when the stream failed without doing any: a failed read must not
// look like the end of the stream. Any success code counts (S_FALSE with 0 bytes is the end).
int32_t Done(int32_t answer, uint32_t done) { return !IsFailureCode(answer) || done > 0 ? int32_t(done) : -1; }
} // namespace

int32_t TIStreamAdapter::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    uint32_t done = 0;
    const int32_t answer = FStream->Read(buffer, uint32_t(count), &done);
    return Done(answer, std::min(done, uint32_t(count)));
}

int32_t TIStreamAdapter::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    uint32_t done = 0;
    const int32_t answer = FStream->Write(buffer, uint32_t(count), &done);
    return Done(answer, std::min(done, uint32_t(count)));
}

int64_t TIStreamAdapter::Seek(int64_t offset, streaming::TSeekOrigin origin)
{
    uint32_t platformOrigin;
    switch (origin) {
    case streaming::soBeginning: platformOrigin = IStream::SeekSet; break;
    case streaming::soCurrent: platformOrigin = IStream::SeekCurrent; break;
    case streaming::soEnd: platformOrigin = IStream::SeekEnd; break;
    default: throw streaming::EStreamError("Unknown seek origin");
    }
    uint64_t position = 0;
    if (IsFailureCode(FStream->Seek(offset, platformOrigin, &position)))
        FStream->Seek(0, IStream::SeekCurrent, &position);
    return int64_t(position);
}

void TIStreamAdapter::SetSize(int64_t size)
{
    if (size < 0 || IsFailureCode(FStream->SetSize(uint64_t(size))))
        throw streaming::EStreamError("Error setting stream size");
}

std::unique_ptr<TIStreamAdapter> CreateStreamAdapter(IStream* stream)
{
    return std::make_unique<TIStreamAdapter>(stream);
}

} // namespace rt
