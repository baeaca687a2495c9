// The shipped languages built in code: the looks of their styles, blocks described as
// data and built into schemes, then one function per language (the C family, the others,
// markup), and last the table of languages that norvik-shipped-languages writes.
#include "tools/shipped-languages/ShippedSchemes.h"

#include "languages/dcSyntaxFile.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <strings.h>

namespace shipped {
namespace {

using namespace dcsyntax;
using namespace graphics;

// ---- Looks: the colours and font styles of the shipped schemes ------------------------

struct TLook {
    TColor Color;
    TFontStyles Style = 0;
};

constexpr TLook CommentLook{clGreen, fsItalic};
constexpr TLook StringLook{clMaroon};
constexpr TLook NumberLook{clBlue};
constexpr TLook DirectiveLook{clPurple};
constexpr TLook SymbolLook{clNavy};
constexpr TLook IdentifierLook{clWindowText};
constexpr TLook KeywordLook{clNavy, fsBold};
constexpr TLook LibraryLook{clTeal};
constexpr TLook TagLook{clNavy};
constexpr TLook ElementLook{clNavy, fsBold};
constexpr TLook AttributeLook{clRed};
constexpr TLook ValueLook{clBlue};
constexpr TLook EntityLook{clPurple};
constexpr TLook CDataLook{clGray};
constexpr TLook VariableLook{clTeal};

// ---- A block as a description ---------------------------------------------------------

struct TPair {
    std::string Left, Right;
    std::optional<TLook> Look = std::nullopt;  // another look than the block's for its kind
};

struct TKeywords {
    std::string Name;
    TLook Look;
    std::string Words;  // separated by blanks
};

struct TBlockDefinition {
    std::string Name;
    bool CaseSensitive = false;
    char MetaSymbol = '\0';
    std::string DirectivePrefix;
    std::vector<std::string> LineComments;
    std::vector<TPair> BlockComments;
    std::vector<std::string> FullLineComments;
    std::vector<TPair> Strings;           // end at the end of the line
    std::vector<TPair> MultiLineStrings;
    TLook StringLook = shipped::StringLook;
    bool Numbers = true;
    std::vector<std::string> NumPrefixes;
    std::vector<std::string> NumSuffixes;
    std::vector<TPair> NumPairs;
    bool NumComposition = false;  // a prefixed number may carry suffixes
    bool MultipleNumSuffixes = false;
    bool Symbols = true;
    TLook SymbolLook = shipped::SymbolLook;
    bool Identifiers = true;
    TLook IdentifierLook = shipped::IdentifierLook;
    std::vector<std::string> IdentPrefixes;
    std::vector<std::string> IdentSuffixes;
    std::vector<TPair> IdentPairs;
    std::vector<TKeywords> Keywords;
    std::string FirstIdentChars;  // identifier-set text; empty: the initial set
    std::string OtherIdentChars;
    std::optional<TLook> TextLook;  // a text style of the block's own
};

// The keywords as the scheme editor keeps them: sorted without regard to case, one
// each, separated by commas.
std::string KeywordText(const std::string& words)
{
    std::vector<std::string> list;
    std::istringstream stream(words);
    for (std::string word; stream >> word;)
        list.push_back(word);
    const auto less = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
    std::sort(list.begin(), list.end(), less);
    list.erase(std::unique(list.begin(), list.end(),
                           [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }),
               list.end());
    std::string text;
    for (const std::string& word : list)
        text += (text.empty() ? "" : ",") + word;
    return text;
}

class TSchemeBuilder {
public:
    explicit TSchemeBuilder(const std::string& name) : FScheme(std::make_unique<TSyntaxScheme>())
    {
        FScheme->Name = name;
        FScheme->SyntaxBlocks.clear();
        FScheme->SyntaxVersion = 3;
    }

    // Appends a block with its styles; answers its identifier.
    int32_t AddBlock(const TBlockDefinition& definition, int32_t parentId = -1, TDelimitersList delimiters = {})
    {
        const int32_t id = int32_t(FScheme->SyntaxBlocks.size());
        TSyntaxBlock block;
        block.Name = definition.Name;
        block.ID = id;
        block.ParentID = parentId;
        block.BlockDelimiters = std::move(delimiters);
        block.CaseSensitive = definition.CaseSensitive;
        if (definition.MetaSymbol) {
            block.UseMetaSymbol = true;
            block.MetaSymbol = definition.MetaSymbol;
        }
        if (definition.TextLook)
            block.FIText = Style(id, *definition.TextLook);

        const bool comments = !definition.LineComments.empty() || !definition.BlockComments.empty()
            || !definition.FullLineComments.empty();
        const int32_t comment = comments ? Style(id, CommentLook) : -1;
        block.UseComments = comments;
        block.SingleLineCommentDelimiters = LineRules(definition.LineComments, comment);
        block.UseSingleLineComments = !definition.LineComments.empty();
        block.MultiLineCommentDelimiters = PairRules(id, definition.BlockComments, comment);
        block.UseMultiLineComments = !definition.BlockComments.empty();
        block.FullLineCommentDelimiters = LineRules(definition.FullLineComments, comment);
        block.UseFullLineComments = !definition.FullLineComments.empty();

        const bool strings = !definition.Strings.empty() || !definition.MultiLineStrings.empty();
        const int32_t string = strings ? Style(id, definition.StringLook) : -1;
        block.UseStrings = strings;
        block.SingleLineStringDelimiters = PairRules(id, definition.Strings, string);
        block.UseSingleLineStrings = !definition.Strings.empty();
        block.MultiLineStringDelimiters = PairRules(id, definition.MultiLineStrings, string);
        block.UseMultiLineStrings = !definition.MultiLineStrings.empty();

        if (definition.Numbers) {
            const int32_t number = Style(id, NumberLook);
            block.UseNumbers = true;
            block.FIIntNum = block.FIFloatNum = block.FIHexNum = number;
            block.NumPrefixes = LineRules(definition.NumPrefixes, number);
            block.UsePrefixedNumbers = !definition.NumPrefixes.empty();
            block.NumSuffixes = LineRules(definition.NumSuffixes, number);
            block.UseSuffixedNumbers = !definition.NumSuffixes.empty();
            block.UseMultipleNumSuffixes = definition.MultipleNumSuffixes;
            block.NumPrefixesSuffixes = PairRules(id, definition.NumPairs, number);
            block.UsePSNumComposition = definition.NumComposition;
            block.UsePrefixedSuffixedNumbers = definition.NumComposition || !definition.NumPairs.empty();
        }

        if (!definition.DirectivePrefix.empty()) {
            block.UseLineDirectives = true;
            block.LineDirectivePrefix = definition.DirectivePrefix;
            block.FIDirective = Style(id, DirectiveLook);
        }
        if (definition.Symbols) {
            block.UseSymbols = true;
            block.FISymbol = Style(id, definition.SymbolLook);
        }
        if (definition.Identifiers) {
            block.UseIdentifiers = true;
            block.FIIdentifier = Style(id, definition.IdentifierLook);
        }
        block.IdentPrefixes = LineRules(definition.IdentPrefixes, -1);
        block.UsePrefixedIdentifiers = !definition.IdentPrefixes.empty();
        block.IdentSuffixes = LineRules(definition.IdentSuffixes, -1);
        block.UseSuffixedIdentifiers = !definition.IdentSuffixes.empty();
        block.IdentPrefixesSuffixes = PairRules(id, definition.IdentPairs, -1);
        block.UsePrefixedSuffixedIdentifiers = !definition.IdentPairs.empty();

        for (const TKeywords& keywords : definition.Keywords) {
            TKeywordSet set;
            set.FontID = Style(id, keywords.Look);
            set.Name = keywords.Name;
            set.Keywords = KeywordText(keywords.Words);
            block.KeywordSets.push_back(std::move(set));
        }
        block.UseKeywords = !definition.Keywords.empty();
        if (!definition.FirstIdentChars.empty())
            block.FirstIdentChars = TextToIdentChars(definition.FirstIdentChars);
        if (!definition.OtherIdentChars.empty())
            block.OtherIdentChars = TextToIdentChars(definition.OtherIdentChars);
        FScheme->SyntaxBlocks.push_back(std::move(block));
        return id;
    }

    std::unique_ptr<TSyntaxScheme> Take() { return std::move(FScheme); }

private:
    std::unique_ptr<TSyntaxScheme> FScheme;

    int32_t Style(int32_t blockId, const TLook& look)
    {
        TAttrItem& style = FScheme->FontTable.Add();
        style.BlockID = blockId;
        style.Font.Color = look.Color;
        style.Font.Style = look.Style;
        return style.FontID;
    }

    static TLineTokenList LineRules(const std::vector<std::string>& delimiters, int32_t fontId)
    {
        TLineTokenList rules;
        for (const std::string& delimiter : delimiters) {
            TLineToken rule;
            rule.FontID = fontId;
            rule.LeftDelimiter = delimiter;
            rules.push_back(std::move(rule));
        }
        return rules;
    }

    TBlockTokenList PairRules(int32_t blockId, const std::vector<TPair>& pairs, int32_t fontId)
    {
        TBlockTokenList rules;
        for (const TPair& pair : pairs) {
            TBlockToken rule;
            rule.FontID = pair.Look ? Style(blockId, *pair.Look) : fontId;
            rule.LeftDelimiter = pair.Left;
            rule.RightDelimiter = pair.Right;
            rules.push_back(std::move(rule));
        }
        return rules;
    }
};

std::unique_ptr<TSyntaxScheme> OneBlock(const std::string& name, const TBlockDefinition& definition)
{
    TSchemeBuilder builder(name);
    builder.AddBlock(definition);
    return builder.Take();
}

TDelimiters Delimiters(std::string left, std::string right, bool partOfBlock)
{
    TDelimiters delimiters;
    delimiters.LeftDelimiter = std::move(left);
    delimiters.RightDelimiter = std::move(right);
    delimiters.DelimitersArePartOfBlock = partOfBlock;
    return delimiters;
}

// ---- The C family ---------------------------------------------------------------------

const char* const CKeywords =
    "auto break case char const continue default do double else enum extern float for goto if "
    "inline int long register restrict return short signed sizeof static struct switch typedef "
    "union unsigned void volatile while _Alignas _Alignof _Atomic _BitInt _Bool _Complex "
    "_Decimal128 _Decimal32 _Decimal64 _Generic _Imaginary _Noreturn _Static_assert "
    "_Thread_local alignas alignof bool constexpr false nullptr static_assert thread_local true "
    "typeof typeof_unqual";

const char* const CLibrary =
    "FILE NULL EOF size_t ssize_t ptrdiff_t wchar_t wint_t char16_t char32_t int8_t int16_t "
    "int32_t int64_t uint8_t uint16_t uint32_t uint64_t intptr_t uintptr_t intmax_t uintmax_t "
    "va_list jmp_buf time_t clock_t off_t fpos_t sig_atomic_t max_align_t errno stdin stdout "
    "stderr CHAR_BIT INT_MAX INT_MIN UINT_MAX LONG_MAX LONG_MIN SIZE_MAX EXIT_SUCCESS "
    "EXIT_FAILURE offsetof assert";

const char* const CppKeywords =
    "alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t "
    "char16_t char32_t class compl concept const consteval constexpr constinit const_cast "
    "continue co_await co_return co_yield decltype default delete do double dynamic_cast else "
    "enum explicit export extern false final float for friend goto if import inline int long "
    "module mutable namespace new noexcept not not_eq nullptr operator or or_eq override "
    "private protected public register reinterpret_cast requires return short signed sizeof "
    "static static_assert static_cast struct switch template this thread_local throw true try "
    "typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq";

const char* const CppLibrary =
    "std string wstring string_view vector array list deque map multimap set multiset "
    "unordered_map unordered_set pair tuple optional variant any unique_ptr shared_ptr weak_ptr "
    "function size_t ptrdiff_t nullptr_t int8_t int16_t int32_t int64_t uint8_t uint16_t "
    "uint32_t uint64_t intptr_t uintptr_t cout cin cerr endl NULL";

// The rules that C, C++, C#, Java and JavaScript share.
TBlockDefinition CFamily(const std::string& name)
{
    TBlockDefinition definition;
    definition.Name = name;
    definition.CaseSensitive = true;
    definition.MetaSymbol = '\\';
    definition.LineComments = {"//"};
    definition.BlockComments = {{"/*", "*/"}};
    definition.Strings = {{"\"", "\""}, {"'", "'"}};
    definition.NumPrefixes = {"0x", "0X", "0b", "0B"};
    definition.NumComposition = true;
    definition.MultipleNumSuffixes = true;
    return definition;
}

// Strings and characters of C and C++ with their encoding prefixes, the longest first.
const std::vector<TPair> CPrefixedStrings = {
    {"u8\"", "\""}, {"u\"", "\""}, {"U\"", "\""}, {"L\"", "\""},
    {"u8'", "'"},   {"u'", "'"},   {"U'", "'"},   {"L'", "'"},
    {"\"", "\""},   {"'", "'"}};

std::unique_ptr<TSyntaxScheme> C()
{
    TBlockDefinition definition = CFamily("C");
    definition.Strings = CPrefixedStrings;
    definition.DirectivePrefix = "#";
    definition.NumSuffixes = {"LL", "ll", "L", "l", "U", "u", "F", "f"};
    definition.Keywords = {{"Keywords", KeywordLook, CKeywords}, {"Standard library", LibraryLook, CLibrary}};
    return OneBlock("C", definition);
}

std::unique_ptr<TSyntaxScheme> Cpp()
{
    TBlockDefinition definition = CFamily("C++");
    definition.Strings = CPrefixedStrings;
    definition.DirectivePrefix = "#";
    definition.NumSuffixes = {"LL", "ll", "L", "l", "U", "u", "Z", "z", "F", "f"};
    definition.Keywords = {{"Keywords", KeywordLook, CppKeywords}, {"Standard library", LibraryLook, CppLibrary}};
    return OneBlock("C++", definition);
}

std::unique_ptr<TSyntaxScheme> CSharp()
{
    TBlockDefinition definition = CFamily("C#");
    definition.DirectivePrefix = "#";
    definition.MultiLineStrings = {{"\"\"\"", "\"\"\""}, {"@\"", "\""}};
    definition.NumSuffixes = {"UL", "ul", "U", "u", "L", "l", "M", "m", "F", "f", "D", "d"};
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "abstract as base bool break byte case catch char checked class const continue decimal "
         "default delegate do double else enum event explicit extern false finally fixed float for "
         "foreach goto if implicit in int interface internal is lock long namespace new null object "
         "operator out override params private protected public readonly ref return sbyte sealed "
         "short sizeof stackalloc static string struct switch this throw true try typeof uint ulong "
         "unchecked unsafe ushort using virtual void volatile while"},
        {"Contextual keywords", LibraryLook,
         "add alias and ascending async await by descending dynamic equals file from get global "
         "group init into join let managed nameof nint not notnull nuint on or orderby partial "
         "record remove required scoped select set unmanaged value var when where with yield"},
    };
    return OneBlock("C#", definition);
}

std::unique_ptr<TSyntaxScheme> Java()
{
    TBlockDefinition definition = CFamily("Java");
    definition.MultiLineStrings = {{"\"\"\"", "\"\"\""}};
    definition.NumSuffixes = {"L", "l", "F", "f", "D", "d"};
    definition.IdentPrefixes = {"@"};
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "abstract assert boolean break byte case catch char class const continue default do "
         "double else enum exports extends final finally float for goto if implements import "
         "instanceof int interface long module native new null package permits private protected "
         "provides public record requires return sealed short static strictfp super switch "
         "synchronized this throw throws transient true false try var void volatile while yield"},
        {"java.lang", LibraryLook,
         "Boolean Byte Character Class Double Enum Error Exception Float Integer Iterable Long Math "
         "Number Object Runnable RuntimeException Short String StringBuilder System Thread "
         "Throwable Void @Override @Deprecated @FunctionalInterface @SafeVarargs @SuppressWarnings"},
    };
    return OneBlock("Java", definition);
}

TBlockDefinition JavaScriptBlock()
{
    TBlockDefinition definition = CFamily("JavaScript");
    definition.CaseSensitive = true;
    definition.MultiLineStrings = {{"`", "`"}};
    definition.NumPrefixes = {"0x", "0X", "0o", "0O", "0b", "0B"};
    definition.NumSuffixes = {"n"};
    definition.MultipleNumSuffixes = false;
    definition.FirstIdentChars = "$A-Z_a-z";
    definition.OtherIdentChars = "$0-9A-Z_a-z";
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "async await break case catch class const continue debugger default delete do else "
         "export extends false finally for function get if import in instanceof let new null of "
         "return set static super switch this throw true try typeof undefined var void while with "
         "yield"},
        {"Globals", LibraryLook,
         "Array ArrayBuffer BigInt Boolean Date Error Function Infinity JSON Map Math NaN Number "
         "Object Promise Proxy Reflect RegExp Set String Symbol WeakMap WeakSet arguments console "
         "document globalThis isFinite isNaN module parseFloat parseInt require window"},
    };
    return definition;
}

std::unique_ptr<TSyntaxScheme> JavaScript() { return OneBlock("JavaScript", JavaScriptBlock()); }

// ---- Other languages ------------------------------------------------------------------

std::unique_ptr<TSyntaxScheme> Python()
{
    TBlockDefinition definition;
    definition.Name = "Python";
    definition.CaseSensitive = true;
    definition.MetaSymbol = '\\';
    definition.LineComments = {"#"};
    definition.MultiLineStrings = {{"\"\"\"", "\"\"\""}, {"'''", "'''"}};
    definition.Strings = {{"\"", "\""}, {"'", "'"}};
    definition.NumPrefixes = {"0x", "0X", "0o", "0O", "0b", "0B"};
    definition.NumSuffixes = {"j", "J"};
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "False None True and as assert async await break class continue def del elif else except "
         "finally for from global if import in is lambda nonlocal not or pass raise return try "
         "while with yield"},
        {"Built-ins", LibraryLook,
         "abs all any ascii bin bool breakpoint bytearray bytes callable chr classmethod compile "
         "complex delattr dict dir divmod enumerate eval exec filter float format frozenset "
         "getattr globals hasattr hash help hex id input int isinstance issubclass iter len list "
         "locals map max memoryview min next object oct open ord pow print property range repr "
         "reversed round set setattr slice sorted staticmethod str sum super tuple type vars zip "
         "self cls __import__ __name__ NotImplemented Ellipsis BaseException Exception "
         "ArithmeticError AssertionError AttributeError EOFError ImportError IndexError KeyError "
         "KeyboardInterrupt LookupError MemoryError NameError NotImplementedError OSError "
         "OverflowError RecursionError RuntimeError StopIteration SyntaxError SystemExit "
         "TypeError ValueError ZeroDivisionError"},
    };
    return OneBlock("Python", definition);
}

std::unique_ptr<TSyntaxScheme> Pascal()
{
    TBlockDefinition definition;
    definition.Name = "Pascal";
    definition.LineComments = {"//"};
    definition.BlockComments = {{"{$", "}", DirectiveLook}, {"(*$", "*)", DirectiveLook}, {"{", "}"}, {"(*", "*)"}};
    definition.Strings = {{"'", "'"}, {"#$", ""}, {"#", ""}};  // and character codes, #$0A and #13
    definition.NumPrefixes = {"$"};
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "and array as asm begin case class const constructor destructor dispinterface div do "
         "downto else end except exports file finalization finally for function goto if "
         "implementation in inherited initialization inline interface is label library mod nil "
         "not object of on or out packed procedure program property raise record repeat "
         "resourcestring set shl shr string then threadvar to try type unit until uses var while "
         "with xor"},
        {"Directives", LibraryLook,
         "absolute abstract assembler automated cdecl contains default deprecated dispid dynamic "
         "experimental export external far final forward helper implements index local message "
         "name near nodefault operator overload override package pascal platform private "
         "protected public published read readonly reference register reintroduce requires "
         "resident safecall sealed static stdcall stored strict unsafe varargs virtual winapi "
         "write writeonly"},
    };
    return OneBlock("Pascal", definition);
}

std::unique_ptr<TSyntaxScheme> Basic()
{
    TBlockDefinition definition;
    definition.Name = "Basic";
    definition.DirectivePrefix = "#";
    definition.LineComments = {"'", "REM"};
    definition.Strings = {{"\"", "\""}};
    definition.NumPrefixes = {"&H", "&O", "&B"};
    definition.NumSuffixes = {"UI", "UL", "US", "%", "&", "!", "#", "@", "L", "D", "F", "R", "S", "I"};
    definition.NumComposition = true;
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "AddHandler AddressOf Alias And AndAlso As Boolean ByRef Byte ByVal Call Case Catch CBool "
         "CByte CChar CDate CDbl CDec Char CInt Class CLng CObj Const Continue CSByte CShort CSng "
         "CStr CType CUInt CULng CUShort Date Decimal Declare Default Delegate Dim DirectCast Do "
         "Double Each Else ElseIf End EndIf Enum Erase Error Event Exit False Finally For Friend "
         "Function Get GetType Global GoSub GoTo Handles If Implements Imports In Inherits Integer "
         "Interface Is IsNot Let Lib Like Long Loop Me Mod Module MustInherit MustOverride MyBase "
         "MyClass Namespace Narrowing New Next Not Nothing NotInheritable NotOverridable Object Of "
         "On Operator Option Optional Or OrElse Overloads Overridable Overrides ParamArray Partial "
         "Private Property Protected Public RaiseEvent ReadOnly ReDim RemoveHandler Resume Return "
         "SByte Select Set Shadows Shared Short Single Static Step Stop String Structure Sub "
         "SyncLock Then Throw To True Try TryCast TypeOf UInteger ULong UShort Using Variant Wend "
         "When While Widening With WithEvents WriteOnly Xor"},
    };
    return OneBlock("Basic", definition);
}

std::unique_ptr<TSyntaxScheme> Tcl()
{
    TBlockDefinition definition;
    definition.Name = "Tcl";
    definition.CaseSensitive = true;
    definition.MetaSymbol = '\\';
    definition.FullLineComments = {"#"};
    // A comment stands where a command may: also after the ";" that ends one and after the
    // "{" that opens a body, with blanks between ("; #" matches any run of them).
    definition.LineComments = {";#", "; #", "{ #"};
    definition.Strings = {{"\"", "\""}};
    definition.NumPrefixes = {"0x", "0X"};
    definition.Keywords = {
        {"Commands", KeywordLook,
         "after append apply array auto_execok auto_import auto_load auto_mkindex auto_qualify "
         "auto_reset binary break catch cd chan clock close concat continue coroutine dict else "
         "elseif encoding eof error eval exec exit expr fblocked fconfigure fcopy file fileevent "
         "flush for foreach format gets glob global history if incr info interp join lappend "
         "lassign lindex linsert list llength lmap load lrange lrepeat lreplace lreverse lsearch "
         "lset lsort namespace open package pid proc puts pwd read regexp regsub rename return scan "
         "seek set socket source split string subst switch tailcall tell then throw time trace try "
         "unknown unload unset update uplevel upvar variable vwait while yield yieldto"},
    };
    return OneBlock("Tcl", definition);
}

std::unique_ptr<TSyntaxScheme> Vhdl()
{
    TBlockDefinition definition;
    definition.Name = "VHDL";
    definition.LineComments = {"--"};
    definition.BlockComments = {{"/*", "*/"}};
    definition.Strings = {{"\"", "\""}, {"'", "'"}};
    definition.NumPairs = {{"16#", "#"}, {"8#", "#"}, {"2#", "#"}};
    // An apostrophe right after a name is an attribute mark ("clk'event"), not a character.
    definition.IdentSuffixes = {"'"};
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "abs access after alias all and architecture array assert attribute begin block body "
         "buffer bus case component configuration constant context disconnect downto else elsif "
         "end entity exit file for force function generate generic group guarded if impure in "
         "inertial inout is label library linkage literal loop map mod nand new next nor not null "
         "of on open or others out package port postponed procedure process protected pure range "
         "record register reject release rem report return rol ror select severity shared signal "
         "sla sll sra srl subtype then to transport type unaffected units until use variable wait "
         "when while with xnor xor"},
        {"Standard types and functions", LibraryLook,
         "bit bit_vector boolean character integer natural positive real string time std_logic "
         "std_logic_vector std_ulogic std_ulogic_vector signed unsigned ieee std_logic_1164 "
         "numeric_std std work rising_edge falling_edge to_integer to_unsigned to_signed resize "
         "now true false note warning error failure"},
    };
    return OneBlock("VHDL", definition);
}

std::unique_ptr<TSyntaxScheme> Verilog()
{
    TBlockDefinition definition;
    definition.Name = "Verilog";
    definition.CaseSensitive = true;
    definition.MetaSymbol = '\\';
    definition.DirectivePrefix = "`";
    definition.LineComments = {"//"};
    definition.BlockComments = {{"/*", "*/"}};
    definition.Strings = {{"\"", "\""}};
    definition.NumPrefixes = {"'h", "'H", "'b", "'B", "'d", "'D", "'o", "'O",
                        "'sh", "'sb", "'sd", "'so", "'Sh", "'Sb", "'Sd", "'So"};
    definition.IdentPrefixes = {"$"};
    definition.OtherIdentChars = "$0-9A-Z_a-z";
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "always always_comb always_ff always_latch and assign automatic begin bit buf bufif0 "
         "bufif1 byte case casex casez cell class cmos config deassign default defparam design "
         "disable edge else end endcase endclass endconfig endfunction endgenerate endinterface "
         "endmodule endpackage endprimitive endspecify endtable endtask enum event extends for "
         "force forever fork function generate genvar highz0 highz1 if ifnone import incdir "
         "include initial inout input instance int integer interface join large liblist library "
         "localparam logic longint macromodule medium modport module nand negedge nmos nor "
         "noshowcancelled not notif0 notif1 or output package parameter pmos posedge primitive "
         "priority pull0 pull1 pulldown pullup pulsestyle_ondetect pulsestyle_onevent rcmos real "
         "realtime reg release repeat return rnmos rpmos rtran rtranif0 rtranif1 scalared "
         "shortint showcancelled signed small specify specparam strong0 strong1 struct supply0 "
         "supply1 table task time tran tranif0 tranif1 tri tri0 tri1 triand trior trireg typedef "
         "union unique unsigned use uwire vectored virtual void wait wand weak0 weak1 while wire "
         "wor xnor xor"},
        {"System tasks", LibraryLook,
         "$bits $clog2 $display $dumpfile $dumpoff $dumpon $dumpvars $error $fatal $fclose "
         "$fdisplay $finish $fopen $fwrite $info $monitor $random $readmemb $readmemh $realtime "
         "$sformatf $signed $stime $stop $strobe $time $unsigned $urandom $warning $write"},
    };
    return OneBlock("Verilog", definition);
}

std::unique_ptr<TSyntaxScheme> Sql()
{
    TBlockDefinition definition;
    definition.Name = "SQL";
    definition.LineComments = {"--"};
    definition.BlockComments = {{"/*", "*/"}};
    definition.MultiLineStrings = {{"'", "'"}};  // a literal may hold line breaks
    definition.Strings = {{"\"", "\""}, {"`", "`"}};
    definition.NumPrefixes = {"0x", "0X"};
    definition.Keywords = {
        {"Keywords", KeywordLook,
         "ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BY CASCADE CASE "
         "CHECK CHECKPOINT CLOSE CLUSTERED COLLATE COLUMN COMMIT CONSTRAINT CONTINUE CREATE CROSS "
         "CURRENT CURSOR DATABASE DEALLOCATE DECLARE DEFAULT DELETE DENY DESC DISTINCT DROP ELSE "
         "END ESCAPE EXCEPT EXEC EXECUTE EXISTS FETCH FOREIGN FROM FULL FUNCTION GRANT GROUP "
         "HAVING IF IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY LEFT LIKE LIMIT NATURAL NOT "
         "NULL OF OFFSET ON OPEN OR ORDER OUTER OVER PARTITION PRIMARY PROCEDURE RECURSIVE "
         "REFERENCES REPLACE RETURN RETURNS REVOKE RIGHT ROLLBACK ROW ROWS SAVEPOINT SCHEMA SELECT "
         "SET SOME TABLE TEMP TEMPORARY THEN TO TOP TRANSACTION TRIGGER TRUNCATE UNION UNIQUE "
         "UPDATE USE USING VALUES VIEW WHEN WHERE WHILE WINDOW WITH"},
        {"Types and functions", LibraryLook,
         "ABS AVG BIGINT BINARY BIT BLOB BOOLEAN CAST CHAR CHARACTER CLOB COALESCE COUNT "
         "CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATE DATETIME DECIMAL DOUBLE FLOAT INT "
         "INTEGER INTERVAL LENGTH LOWER MAX MIN NCHAR NOW NULLIF NUMERIC NVARCHAR REAL ROUND "
         "SMALLINT SUBSTRING SUM TEXT TIME TIMESTAMP TINYINT TRIM UPPER VARBINARY VARCHAR"},
    };
    return OneBlock("SQL", definition);
}

std::unique_ptr<TSyntaxScheme> Ini()
{
    TBlockDefinition definition;
    definition.Name = "INI";
    definition.DirectivePrefix = "[";  // a section line
    definition.FullLineComments = {";", "#"};
    definition.Strings = {{"\"", "\""}};
    definition.Identifiers = false;
    return OneBlock("INI", definition);
}

std::unique_ptr<TSyntaxScheme> Makefile()
{
    TBlockDefinition make;
    make.Name = "Makefile";
    make.CaseSensitive = true;
    make.MetaSymbol = '\\';
    make.LineComments = {"#"};
    make.Strings = {{"\"", "\""}, {"'", "'"}};
    make.OtherIdentChars = "\\-.0-9A-Z_a-z";
    make.Keywords = {
        {"Directives", KeywordLook,
         "define else endef endif export ifdef ifeq ifndef ifneq include override private "
         "sinclude undefine unexport vpath"},
    };
    // A variable reference "$(…)" or "${…}" with its functions; one reference may hold another.
    TBlockDefinition reference;
    reference.Name = "Reference";
    reference.CaseSensitive = true;
    reference.TextLook = VariableLook;
    reference.Numbers = false;
    reference.Symbols = false;
    reference.Identifiers = false;
    reference.OtherIdentChars = "\\-0-9A-Z_a-z";
    reference.Keywords = {
        {"Functions", KeywordLook,
         "abspath addprefix addsuffix and basename call dir error eval file filter filter-out "
         "findstring firstword flavor foreach guile if info join lastword notdir or origin "
         "patsubst realpath shell sort strip subst suffix value warning wildcard word wordlist "
         "words"},
    };
    const TDelimitersList referenceDelimiters = {Delimiters("$(", ")", true), Delimiters("${", "}", true)};
    TSchemeBuilder builder("Makefile");
    const int32_t root = builder.AddBlock(make);
    const int32_t outer = builder.AddBlock(reference, root, referenceDelimiters);
    reference.Name = "Inner reference";
    builder.AddBlock(reference, outer, referenceDelimiters);
    return builder.Take();
}

// A variable reference "${…}" of the shell and of CMake; one reference may hold another.
void AddVariableReferences(TSchemeBuilder& builder, int32_t root, bool caseSensitive)
{
    TBlockDefinition reference;
    reference.Name = "Reference";
    reference.CaseSensitive = caseSensitive;
    reference.TextLook = VariableLook;
    reference.Numbers = false;
    reference.Symbols = false;
    reference.Identifiers = false;
    const TDelimitersList delimiters = {Delimiters("${", "}", true)};
    const int32_t outer = builder.AddBlock(reference, root, delimiters);
    reference.Name = "Inner reference";
    builder.AddBlock(reference, outer, delimiters);
}

std::unique_ptr<TSyntaxScheme> Shell()
{
    TBlockDefinition shell;
    shell.Name = "Shell";
    shell.CaseSensitive = true;
    shell.MetaSymbol = '\\';
    shell.LineComments = {"#"};  // "${#name}" and "${name#x}" are references, not comments
    shell.MultiLineStrings = {{"\"", "\""}, {"'", "'"}};  // quoted texts may hold line breaks
    shell.IdentPrefixes = {"$"};
    shell.OtherIdentChars = "\\-0-9A-Z_a-z";
    shell.Keywords = {
        {"Keywords", KeywordLook,
         "case do done elif else esac fi for function if in select then time until while"},
        {"Builtins", LibraryLook,
         "alias bg break builtin cd command continue declare echo eval exec exit export false fg "
         "getopts hash jobs kill let local printf pwd read readonly return set shift source test "
         "trap true type typeset ulimit umask unalias unset wait"},
    };
    TSchemeBuilder builder("Shell");
    AddVariableReferences(builder, builder.AddBlock(shell), true);
    return builder.Take();
}

std::unique_ptr<TSyntaxScheme> CMake()
{
    TBlockDefinition cmake;
    cmake.Name = "CMake";
    cmake.MetaSymbol = '\\';
    cmake.BlockComments = {{"#[[", "]]"}};
    cmake.LineComments = {"#"};
    cmake.MultiLineStrings = {{"\"", "\""}, {"[[", "]]"}};
    cmake.Numbers = false;
    cmake.Keywords = {
        {"Commands", KeywordLook,
         "add_compile_definitions add_compile_options add_custom_command add_custom_target "
         "add_definitions add_dependencies add_executable add_library add_link_options "
         "add_subdirectory add_test block break cmake_minimum_required cmake_parse_arguments "
         "cmake_path cmake_policy configure_file continue else elseif enable_language "
         "enable_testing endblock endforeach endfunction endif endmacro endwhile "
         "execute_process file find_file find_library find_package find_path find_program "
         "foreach function get_filename_component get_property get_target_property if include "
         "include_directories install link_directories link_libraries list macro mark_as_advanced "
         "math message option project return set set_directory_properties set_property "
         "set_source_files_properties set_target_properties set_tests_properties string "
         "target_compile_definitions target_compile_features target_compile_options "
         "target_include_directories target_link_directories target_link_libraries "
         "target_link_options target_sources try_compile unset while"},
        {"Arguments", LibraryLook,
         "ALIAS AND APPEND BOOL CACHE COMMAND COMPONENTS CONFIG CONFIGURE_DEPENDS DEFINED DEPENDS "
         "DESTINATION DIRECTORY EQUAL EXISTS FATAL_ERROR FILEPATH FILES FORCE GLOB GLOB_RECURSE "
         "GREATER IMPORTED IN_LIST INTERFACE INTERNAL LESS MATCHES MODULE NAME NOT OBJECT OFF ON "
         "OPTIONAL OR OUTPUT PARENT_SCOPE PATH PRIVATE PROPERTIES PUBLIC QUIET REQUIRED SHARED "
         "STATIC STATUS STREQUAL STRING TARGET TARGETS VERSION VERSION_GREATER VERSION_LESS "
         "WARNING WORKING_DIRECTORY"},
    };
    TSchemeBuilder builder("CMake");
    AddVariableReferences(builder, builder.AddBlock(cmake), false);
    return builder.Take();
}

// ---- Markup ---------------------------------------------------------------------------

const char* const XmlEntities = "&amp; &apos; &gt; &lt; &quot;";

const char* const HtmlEntities =
    "&amp; &apos; &gt; &lt; &quot; &nbsp; &copy; &reg; &trade; &hellip; &mdash; &ndash; "
    "&laquo; &raquo; &lsquo; &rsquo; &ldquo; &rdquo; &bull; &middot; &deg; &plusmn; &times; "
    "&divide; &euro; &pound; &yen; &cent; &sect; &para; &larr; &rarr; &uarr; &darr; &auml; "
    "&ouml; &uuml; &Auml; &Ouml; &Uuml; &szlig; &eacute; &egrave; &agrave; &ccedil;";

const char* const HtmlElements =
    "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas "
    "caption cite code col colgroup data datalist dd del details dfn dialog div dl dt em embed "
    "fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 head header hgroup hr html i "
    "iframe img input ins kbd label legend li link main map mark menu meta meter nav noscript "
    "object ol optgroup option output p param picture pre progress q rp rt ruby s samp script "
    "search section select slot small source span strong style sub summary sup table tbody td "
    "template textarea tfoot th thead time title tr track u ul var video wbr DOCTYPE";

// The text between tags: comments, character data and entities; the rest is plain text.
TBlockDefinition MarkupText(const std::string& name, bool caseSensitive, const char* entities)
{
    TBlockDefinition definition;
    definition.Name = name;
    definition.CaseSensitive = caseSensitive;
    definition.BlockComments = {{"<!--", "-->"}};
    definition.MultiLineStrings = {{"<![CDATA[", "]]>"}};
    definition.StringLook = CDataLook;
    definition.Numbers = false;
    definition.Symbols = false;
    definition.IdentifierLook = IdentifierLook;
    definition.IdentPairs = {{"&", ";"}};
    definition.Keywords = {{"Entities", EntityLook, entities}};
    return definition;
}

// A tag from its "<" to its ">": the name, then (after a blank) the attributes.
TBlockDefinition Tag(const char* elements)
{
    TBlockDefinition definition;
    definition.Name = "Tag";
    definition.Numbers = false;
    definition.SymbolLook = TagLook;
    definition.IdentifierLook = TagLook;
    definition.FirstIdentChars = ":A-Z_a-z\x80-\xFF";
    definition.OtherIdentChars = "\\-.0-:A-Z_a-z\x80-\xFF";
    if (elements)
        definition.Keywords = {{"Elements", ElementLook, elements}};
    return definition;
}

TBlockDefinition Attributes()
{
    TBlockDefinition definition;
    definition.Name = "Attributes";
    definition.Strings = {{"\"", "\""}, {"'", "'"}};
    definition.StringLook = ValueLook;
    definition.Numbers = false;
    definition.SymbolLook = TagLook;
    definition.IdentifierLook = AttributeLook;
    definition.FirstIdentChars = ":A-Z_a-z\x80-\xFF";
    definition.OtherIdentChars = "\\-.0-:A-Z_a-z\x80-\xFF";
    return definition;
}

// The texts that open a tag: "<" with a name's first character, "</", "<?" and the
// declarations "<!DOCTYPE" and the like (not "<!--" nor "<![CDATA[").
TDelimitersList TagDelimiters(bool bothCases)
{
    std::vector<std::string> openings;
    for (char c = 'a'; c <= 'z'; ++c) {
        openings.push_back(std::string("<") + c);
        if (bothCases)
            openings.push_back(std::string("<") + char(c - 'a' + 'A'));
    }
    for (const char* opening : {"<_", "<:", "</", "<?", "<!D", "<!E", "<!A", "<!N"})
        openings.push_back(opening);
    TDelimitersList delimiters;
    for (const std::string& opening : openings)
        delimiters.push_back(Delimiters(opening, ">", true));
    return delimiters;
}

const TDelimitersList AttributeDelimiters = {Delimiters(" ", ">", false), Delimiters("\t", ">", false)};

std::unique_ptr<TSyntaxScheme> Xml()
{
    TSchemeBuilder builder("XML");
    const int32_t text = builder.AddBlock(MarkupText("XML", true, XmlEntities));
    const int32_t tag = builder.AddBlock(Tag(nullptr), text, TagDelimiters(true));
    builder.AddBlock(Attributes(), tag, AttributeDelimiters);
    return builder.Take();
}

TBlockDefinition CssBlock()
{
    TBlockDefinition definition;
    definition.Name = "CSS";
    definition.MetaSymbol = '\\';
    definition.BlockComments = {{"/*", "*/"}};
    definition.Strings = {{"\"", "\""}, {"'", "'"}};
    definition.NumPrefixes = {"#"};  // colours
    definition.NumSuffixes = {"px", "em", "rem", "ex", "ch", "vh", "vw", "vmin", "vmax", "%", "pt", "pc", "cm",
                        "mm", "in", "deg", "rad", "grad", "turn", "ms", "s", "Hz", "kHz", "dpi", "dpcm",
                        "dppx", "fr"};
    definition.IdentPrefixes = {"@"};
    definition.OtherIdentChars = "\\-0-9A-Z_a-z";
    definition.Keywords = {
        {"Properties", KeywordLook,
         "align-content align-items align-self animation background background-color "
         "background-image background-position background-repeat background-size border "
         "border-bottom border-collapse border-color border-left border-radius border-right "
         "border-style border-top border-width bottom box-shadow box-sizing clear color columns "
         "content cursor display flex flex-direction flex-grow flex-shrink flex-wrap float font "
         "font-family font-size font-style font-weight gap grid grid-area grid-column "
         "grid-template-columns grid-template-rows height justify-content left letter-spacing "
         "line-height list-style margin margin-bottom margin-left margin-right margin-top "
         "max-height max-width min-height min-width opacity outline overflow overflow-x "
         "overflow-y padding padding-bottom padding-left padding-right padding-top position right "
         "text-align text-decoration text-indent text-overflow text-transform top transform "
         "transition vertical-align visibility white-space width word-break word-wrap z-index "
         "@charset @font-face @import @keyframes @media @namespace @page @supports"},
        {"Values", LibraryLook,
         "absolute auto block bold both center fixed flex grid hidden important inherit initial "
         "inline inline-block italic left none normal relative right scroll solid static sticky "
         "transparent unset visible"},
    };
    return definition;
}

std::unique_ptr<TSyntaxScheme> Css() { return OneBlock("CSS", CssBlock()); }

// HTML: the markup of XML without case; the text of <script> and <style> elements is
// JavaScript and CSS, entered after the element's name and left at its end tag.
std::unique_ptr<TSyntaxScheme> Html()
{
    TSchemeBuilder builder("HTML");
    const int32_t text = builder.AddBlock(MarkupText("HTML", false, HtmlEntities));
    const int32_t tag = builder.AddBlock(Tag(HtmlElements), text, TagDelimiters(false));
    builder.AddBlock(Attributes(), tag, AttributeDelimiters);
    builder.AddBlock(JavaScriptBlock(), tag, {Delimiters("<script", "</script", false)});
    builder.AddBlock(CssBlock(), tag, {Delimiters("<style", "</style", false)});
    return builder.Take();
}

} // namespace

const std::vector<TShippedLanguage>& ShippedLanguages()
{
    static const std::vector<TShippedLanguage> languages = {
        {"C", C},           {"C++", Cpp},         {"C#", CSharp},   {"Java", Java},
        {"JavaScript", JavaScript}, {"Python", Python}, {"Pascal", Pascal}, {"Basic", Basic},
        {"Tcl", Tcl},       {"VHDL", Vhdl},       {"Verilog", Verilog}, {"SQL", Sql},
        {"XML", Xml},       {"HTML", Html},       {"CSS", Css},     {"INI", Ini},
        {"Makefile", Makefile}, {"CMake", CMake}, {"Shell", Shell},
    };
    return languages;
}

} // namespace shipped
