// The public interface of a module as text, the form a compiler reads back.

#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"

#include <cstdint>

namespace
{

// Lines open and close blocks through one process-wide level.
uint32_t s_indent = 0;

// Writes one line at the current block level: spaces, then the text as UTF-8, then a newline.
// Returns false as soon as the conversion or a write fails, and by then part of the line may
// already be in the stream.
bool WriteLine(TQStreamRef stream, TQStringRef text)
{
    static const char kSpaces[] = "          ";
    // Two spaces a level, capped at 10, which is the length of kSpaces, so the write below cannot
    // read past the array. Level 2 gives 4 spaces; level 6 would give 12 and is cut to 10.
    uint32_t t_spaces = s_indent * 2 > 10 ? 10 : s_indent * 2;
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(text, t_utf8, t_count))
        return false;
    // Zero-length pieces are skipped rather than written, so an empty text still produces its
    // newline. The result is kept in a local so that the buffer is freed whether or not a write
    // failed.
    bool t_success = (t_spaces == 0 || TQStreamWrite(stream, kSpaces, t_spaces)) &&
                     (t_count == 0 || TQStreamWrite(stream, t_utf8, t_count)) && TQStreamWrite(stream, "\n", 1);
    TQMemoryDeallocate(t_utf8);
    return t_success;
}

// Formats into a temporary string and passes it to WriteLine, so each call yields one indented
// line. The temporary is released on both success and failure.
bool WriteFormatted(TQStreamRef stream, const char *format, ...)
{
    va_list t_arguments;
    va_start(t_arguments, format);
    TQStringRef t_text = nullptr;
    bool t_success = TQStringFormatV(t_text, format, t_arguments);
    va_end(t_arguments);
    if (t_success)
        t_success = WriteLine(stream, t_text);
    TQValueRelease(t_text);
    return t_success;
}

// Holds the module and the stream as plain pointers that it neither retains nor releases, so both
// must outlive the writer.
class InterfaceWriter
{
public:
    InterfaceWriter(TQScriptModule *module, TQStreamRef stream) : m_module(module), m_stream(stream) {}

    // Writes the module header, its dependencies, its exports and the closing line, stopping at
    // the first failure. On failure s_indent may still be raised; the caller restores it.
    bool Write()
    {
        if (!Open("import module %@", m_module->record.name))
            return false;
        for (uint32_t i = 0; i < m_module->record.dependency_count; i++)
        {
            TQNameRef t_name = m_module->record.dependencies[i].name;
            // The built-in module gets no "use" line, whatever the case of its name.
            if (TQNameIsEqualToCaseless(t_name, TQNAME("__builtin__")))
                continue;
            if (!WriteFormatted(m_stream, "use %@", t_name))
                return false;
        }
        for (uint32_t i = 0; i < m_module->record.exported_definition_count; i++)
            if (!WriteExport(m_module->record.exported_definitions[i]))
                return false;
        return Close("end module");
    }

private:
    bool Open(const char *format, TQValueRef value)
    {
        if (!WriteFormatted(m_stream, format, value))
            return false;
        // Raised only after the header is written, so the header stays at the outer level and a
        // failed header leaves the level as it was.
        s_indent++;
        return true;
    }

    bool Close(const char *text)
    {
        // Lowered before writing, so the closing line aligns with the line that opened the block.
        // The test keeps the unsigned level from wrapping below zero.
        if (s_indent > 0)
            s_indent--;
        return WriteFormatted(m_stream, "%s", text);
    }

    // The text of a type; a new string. Inside a type only earlier types are
    // followed, as when types are built, so no module can make this loop.
    bool TypeText(uint32_t index, TQStringRef &r_text, uint32_t limit = UINT32_MAX)
    {
        // Callers pass the index of the enclosing type as the limit, so each nested step goes to a
        // strictly lower index. An optional at index 7 may refer to type 6, but 7 or above is an
        // error.
        if (index >= limit)
            return TQErrorThrowGeneric(TQSTR("type refers to a later type"));
        const TQScriptType *t_type = m_module->record.types[index];
        switch (t_type->kind)
        {
        case kTQScriptTypeKindDefined:
        {
            // A defined type is written by name and its definition is not followed, so this case
            // ends the recursion.
            const TQScriptDefinition *t_definition =
                m_module->record.definitions[reinterpret_cast<const TQScriptDefinedType *>(t_type)->index];
            TQNameRef t_name = TQScriptModuleGetDefinitionName(m_module, t_definition);
            // For an external definition the name comes from the import table, replacing the one
            // fetched above.
            if (t_definition->kind == kTQScriptDefinitionKindExternal)
                t_name = m_module->record
                             .imported_definitions[reinterpret_cast<const TQScriptExternalDefinition *>(t_definition)
                                                       ->index]
                             .name;
            // The type named "undefined" is spelled "nothing" in the text, as in ") returns
            // nothing".
            if (TQNameIsEqualToCaseless(t_name, TQNAME("undefined")))
                return TQStringFormat(r_text, "nothing");
            return TQStringFormat(r_text, "%@", t_name);
        }
        case kTQScriptTypeKindOptional:
        {
            TQValueHolder<TQStringObj> t_inner;
            return TypeText(reinterpret_cast<const TQScriptOptionalType *>(t_type)->type, t_inner.Ref(), index) &&
                   TQStringFormat(r_text, "optional %@", t_inner.Get());
        }
        case kTQScriptTypeKindHandler:
        case kTQScriptTypeKindForeignHandler:
            return SignatureText(reinterpret_cast<const TQScriptHandlerType *>(t_type), r_text, index);
        case kTQScriptTypeKindForeign:
            return TQStringFormat(r_text, "foreign");
        // Records have no inline form here, so only the word is written; their fields appear where
        // the record type itself is exported. Other kinds not listed above end here too.
        default:
            return TQStringFormat(r_text, "record");
        }
    }

    // Builds the parameter list and return type, for example "(in x as integer, out y as string)
    // returns nothing". The limit is handed on to TypeText for every parameter and for the return
    // type. r_text is set only once the whole text is built.
    bool SignatureText(const TQScriptHandlerType *type, TQStringRef &r_text, uint32_t limit = UINT32_MAX)
    {
        TQValueHolder<TQStringObj> t_text;
        if (!TQStringCreateMutable(0, t_text.Ref()) || !TQStringAppendFormat(t_text.Get(), "("))
            return false;
        for (uint32_t i = 0; i < type->parameter_count; i++)
        {
            static const char *const kModes[] = {"in", "out", "inout", "variadic"};
            uint32_t t_mode = type->parameters[i].mode;
            // There may be fewer names than parameters; those beyond the names get the empty name.
            TQNameRef t_name = i < type->parameter_name_count ? type->parameter_names[i] : kTQEmptyName;
            TQValueHolder<TQStringObj> t_type;
            if (!TypeText(type->parameters[i].type, t_type.Ref(), limit) ||
                !TQStringAppendFormat(t_text.Get(), i == 0 ? "%s %@ as %@" : ", %s %@ as %@",
                                      t_mode < 4 ? kModes[t_mode] : "in", t_name, t_type.Get()))
                return false;
        }
        TQValueHolder<TQStringObj> t_return;
        if (!TypeText(type->return_type, t_return.Ref(), limit) ||
            !TQStringAppendFormat(t_text.Get(), ") returns %@", t_return.Get()))
            return false;
        return TQStringCopy(t_text.Get(), r_text);
    }

    // Writes one export under its exported name, using the index to find the definition. Constants
    // are written without type or value.
    bool WriteExport(const TQScriptExportedDefinition &exported)
    {
        const TQScriptDefinition *t_definition = m_module->record.definitions[exported.index];
        TQNameRef t_name = exported.name;
        switch (t_definition->kind)
        {
        case kTQScriptDefinitionKindType:
            return WriteTypeDefinition(t_name, reinterpret_cast<const TQScriptTypeDefinition *>(t_definition)->type);
        case kTQScriptDefinitionKindConstant:
            return WriteFormatted(m_stream, "constant %@", t_name);
        case kTQScriptDefinitionKindVariable:
        {
            TQValueHolder<TQStringObj> t_type;
            return TypeText(reinterpret_cast<const TQScriptVariableDefinition *>(t_definition)->type, t_type.Ref()) &&
                   WriteFormatted(m_stream, "variable %@ as %@", t_name, t_type.Get());
        }
        case kTQScriptDefinitionKindHandler:
        case kTQScriptDefinitionKindForeignHandler:
        {
            const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(m_module, t_definition);
            // A handler without a handler type is left out and counts as success, so the remaining
            // exports are still written. Unlisted definition kinds are treated likewise.
            if (t_type == nullptr)
                return true;
            TQValueHolder<TQStringObj> t_signature;
            if (!SignatureText(t_type, t_signature.Ref()))
                return false;
            const char *t_format = "handler %@%@";
            // The foreign kind is tested first because the attributes are read through a cast that
            // fits only plain handlers. Bit 0 of the attributes selects "unsafe".
            if (t_definition->kind == kTQScriptDefinitionKindForeignHandler)
                t_format = "foreign handler %@%@";
            else if ((reinterpret_cast<const TQScriptHandlerDefinition *>(t_definition)->attributes & 1) != 0)
                t_format = "unsafe handler %@%@";
            return WriteFormatted(m_stream, t_format, t_name, t_signature.Get());
        }
        default:
            return true;
        }
    }

    // Foreign, handler and record types get their own declaration forms; the rest become "type
    // name is text". The type's own index is the limit for its signature or fields, so they may
    // refer only to earlier types.
    bool WriteTypeDefinition(TQNameRef name, uint32_t type)
    {
        const TQScriptType *t_type = m_module->record.types[type];
        switch (t_type->kind)
        {
        case kTQScriptTypeKindForeign:
            return WriteFormatted(m_stream, "foreign type %@", name);
        case kTQScriptTypeKindHandler:
        case kTQScriptTypeKindForeignHandler:
        {
            TQValueHolder<TQStringObj> t_signature;
            return SignatureText(reinterpret_cast<const TQScriptHandlerType *>(t_type), t_signature.Ref(), type) &&
                   WriteFormatted(m_stream,
                                  t_type->kind == kTQScriptTypeKindHandler ? "handler type %@%@"
                                                                           : "foreign handler type %@%@",
                                  name, t_signature.Get());
        }
        case kTQScriptTypeKindRecord:
        {
            const TQScriptRecordType *t_record = reinterpret_cast<const TQScriptRecordType *>(t_type);
            // Fields are written one level deeper than the record line: at module level 1 the
            // record has 2 spaces and its fields 4.
            if (!Open("record type %@", name))
                return false;
            for (uint32_t i = 0; i < t_record->field_count; i++)
            {
                TQValueHolder<TQStringObj> t_field;
                if (!TypeText(t_record->fields[i].type, t_field.Ref(), type) ||
                    !WriteFormatted(m_stream, "%@ as %@", t_record->fields[i].name, t_field.Get()))
                    return false;
            }
            return Close("end type");
        }
        default:
        {
            TQValueHolder<TQStringObj> t_text;
            return TypeText(type, t_text.Ref()) && WriteFormatted(m_stream, "type %@ is %@", name, t_text.Get());
        }
        }
    }

    TQScriptModule *m_module;
    TQStreamRef m_stream;
};

}  // namespace

// Returns false with an error pending on failure. Lines written before the failure stay in the
// stream.
bool TQScriptWriteInterfaceOfModule(TQStreamRef stream, TQScriptModuleRef module)
{
    // A failed write must not leave later interfaces indented.
    uint32_t t_level = s_indent;
    if (InterfaceWriter(module, stream).Write())
        return true;
    s_indent = t_level;
    // An error already raised, such as the one from TypeText, is kept because it is more specific;
    // the general one is thrown only when none is pending.
    if (!TQErrorIsPending())
        TQErrorThrowGeneric(TQSTR("module interface could not be written"));
    return false;
}
