// The encoding of a text window's file: decided when the bytes are loaded (the text is then
// shown decoded, or as read when the bytes do not decode exactly), kept for the saves, which
// refuse a character the encoding cannot hold, and chosen anew from the host's View menu,
// a choice that later loads of the file, in later sessions too, keep while the bytes decode in it.
#include "editor_window/Editor1.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/Rt_forms.h"
#include "host_runtime/VirtualFileSystem.h"
#include "platform/os/EncodingChoices.h"
#include "platform/streaming/Stream.h"
#include "preferences/EditorPreferences.h"

namespace {

// The 8-bit encoding of the preferences; Windows-1252 for another value.
text::TEncodingKind FallbackKind()
{
    const std::optional<text::TEncoding> named = text::EncodingNamed(preferences::SharedPreferences().FallbackEncoding);
    return named && named->Kind == text::TEncodingKind::Latin1 ? named->Kind : text::TEncodingKind::Windows1252;
}

// The character at the offset of the text, quoted, or its byte when it is not UTF-8.
std::string CharacterAt(std::string_view text, size_t at)
{
    for (size_t length = 1; length <= 4 && at + length <= text.size(); ++length)
        if (const std::string_view character = text.substr(at, length); text::IsUtf8(character))
            return '"' + std::string(character) + '"';
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto byte = uint8_t(text[at]);
    return std::string("the byte 0x") + Digits[byte >> 4] + Digits[byte & 15];
}

} // namespace

void TTextWindow::DecodeLoadedText()
{
    const std::string_view bytes = FSource->Bytes();
    const std::optional<text::TEncodingKind> remembered = std::exchange(FRememberedEncoding, std::nullopt);
    FEncoding = {text::TEncodingKind::Utf8, false};
    FUndecoded.reset();
    text::TEncodingKind kind;
    std::optional<text::TDecoded> decoded;
    if (FChosenEncoding) {
        kind = *FChosenEncoding;
    } else if (remembered && (decoded = text::Decode(bytes, *remembered))) {
        kind = *remembered;  // bytes that no longer decode in it are detected anew
    } else {
        const text::TEncoding detected = text::DetectEncoding(bytes, FallbackKind());
        if (detected == FEncoding)
            return;  // UTF-8 as detected: the engine holds the file's bytes as they are
        kind = detected.Kind;
    }
    if (!decoded)
        decoded = text::Decode(bytes, kind);
    if (!decoded) {
        FUndecoded = kind;
        return;
    }
    FEncoding = {kind, decoded->Mark};
    if (decoded->Text != bytes)  // else the engine holds the text already
        FSource->LoadFromBytes(decoded->Text);
}

std::string TTextWindow::EncodingText() const
{
    if (FUndecoded)
        return "Bytes as read: not " + text::EncodingName({*FUndecoded, false});
    return text::EncodingName(FEncoding);
}

void TTextWindow::ReportEncoding() { rt::SetHostStatusText(EncodingPanel, QString::fromStdString(EncodingText())); }

void TTextWindow::ReopenInEncoding(text::TEncodingKind kind)
{
    if (!rt::VFSFileExists(FSource->DocumentName()))
        return;  // nothing to read again
    if (FSource->Modified() && !rt::AskConfirmation("Reopening will lose all changes. Continue?"))
        return;
    FChosenEncoding = kind;
    // Unkept (no data folder), the choice lasts as long as the window.
    os::KeepEncodingChoice(FSource->DocumentName(), kind);
    LoadFile(FSource->DocumentName());
    ReportStatus();
}

void TTextWindow::SaveInEncoding(text::TEncoding encoding)
{
    FEncoding = encoding;
    FUndecoded.reset();
    FSource->SetModified(true);  // the file's bytes are to change
    ReportStatus();
}

void TTextWindow::FollowWrittenEncoding(const std::string& fileName)
{
    if (FUndecoded)
        return;  // the bytes went out as read
    if (FChosenEncoding)
        FChosenEncoding = FEncoding.Kind;
    if (const std::optional<text::TEncodingKind> kept = os::ChosenEncoding(fileName); kept && *kept != FEncoding.Kind)
        os::KeepEncodingChoice(fileName, FEncoding.Kind);
}

void TTextWindow::RefuseUnencodable(const std::string& fileName) const
{
    const std::string_view text = FSource->Bytes();
    const int64_t at = text::UnencodableAt(text, FEncoding);
    if (at < 0)
        return;
    const int32_t line = FSource->PositionToPoint(at).Y + 1;
    throw streaming::EStreamError("Cannot write file \"" + fileName + "\": line " + std::to_string(line) + " holds "
                                  + CharacterAt(text, size_t(at)) + ", which " + text::EncodingName({FEncoding.Kind, false})
                                  + " cannot hold. The file on disk is unchanged.");
}

std::string_view TTextWindow::BytesToWrite(std::string& encoded) const
{
    if (FEncoding == text::TEncoding{text::TEncodingKind::Utf8, false})
        return FSource->Bytes();  // the engine's own bytes, whole, without a copy
    RefuseUnencodable(FSource->DocumentName());
    encoded = text::Encode(FSource->Bytes(), FEncoding).Bytes;
    return encoded;
}
