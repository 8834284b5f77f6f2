// capsule: builds the capsule the program carries from stack files and
// scripts named on the command line.
//
//   capsule -o <out> (--main <stack file> | --main-script <script stack>)
//           [--stack <file>]... [--script-stack <file>]... [--module <byte code>]...
//           [--startup <script file>] [--mapping <key:value>]... [--external <library>]...
//           [--level <0-9>] [--empty <1|13|14>]...
//
// Records are written in the order empty records (the types a reader passes
// over), main stack, auxiliary stacks, extension modules, start-up script,
// mappings, externals, then the checksum and the end record.
#include "tools/capsule/capsule-writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

int Usage(const char *why)
{
    fprintf(stderr, "capsule: %s\n"
                    "usage: capsule -o <out> (--main <file> | --main-script <file>) [--stack <file>]...\n"
                    "               [--script-stack <file>]... [--module <file>]... [--startup <file>]\n"
                    "               [--mapping <key:value>]... [--external <library>]...\n"
                    "               [--level <0-9>] [--empty <1|13|14>]...\n",
            why);
    return 2;
}

bool ReadFile(const char *path, capsule::Bytes &r_bytes)
{
    FILE *t_file = fopen(path, "rb");
    if (t_file == nullptr)
        return false;
    capsule::Bytes t_bytes;
    uint8_t t_block[65536];
    size_t t_read;
    while ((t_read = fread(t_block, 1, sizeof(t_block), t_file)) > 0)
        t_bytes.insert(t_bytes.end(), t_block, t_block + t_read);
    bool t_ok = ferror(t_file) == 0;
    fclose(t_file);
    r_bytes.swap(t_bytes);
    return t_ok;
}

// Texts the engine reads up to a zero byte carry one.
capsule::Bytes Terminated(capsule::Bytes bytes)
{
    bytes.push_back(0);
    return bytes;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *t_output = nullptr;
    const char *t_main = nullptr;
    bool t_main_script = false;
    const char *t_startup = nullptr;
    int t_level = 9;
    struct Stack
    {
        const char *path;
        bool script;
    };
    std::vector<Stack> t_stacks;
    std::vector<const char *> t_mappings;
    std::vector<const char *> t_externals;
    std::vector<const char *> t_modules;
    std::vector<uint32_t> t_empty;
    for (int i = 1; i < argc; i++)
    {
        const char *t_option = argv[i];
        if (i + 1 >= argc)
            return Usage("an option lacks its value");
        const char *t_value = argv[++i];
        if (strcmp(t_option, "-o") == 0)
            t_output = t_value;
        else if (strcmp(t_option, "--main") == 0 || strcmp(t_option, "--main-script") == 0)
        {
            if (t_main != nullptr)
                return Usage("one main stack only");
            t_main = t_value;
            t_main_script = strcmp(t_option, "--main-script") == 0;
        }
        else if (strcmp(t_option, "--stack") == 0)
            t_stacks.push_back({t_value, false});
        else if (strcmp(t_option, "--script-stack") == 0)
            t_stacks.push_back({t_value, true});
        else if (strcmp(t_option, "--module") == 0)
            t_modules.push_back(t_value);
        else if (strcmp(t_option, "--startup") == 0)
            t_startup = t_value;
        else if (strcmp(t_option, "--mapping") == 0)
            t_mappings.push_back(t_value);
        else if (strcmp(t_option, "--external") == 0)
            t_externals.push_back(t_value);
        else if (strcmp(t_option, "--level") == 0)
        {
            char *t_end = nullptr;
            long t_number = strtol(t_value, &t_end, 10);
            if (*t_end != 0 || t_number < 0 || t_number > 9)
                return Usage("the level is 0 to 9");
            t_level = int(t_number);
        }
        else if (strcmp(t_option, "--empty") == 0)
        {
            if (strcmp(t_value, "1") != 0 && strcmp(t_value, "13") != 0 && strcmp(t_value, "14") != 0)
                return Usage("empty records are of the types 1, 13 and 14");
            t_empty.push_back(uint32_t(atoi(t_value)));
        }
        else
            return Usage("unknown option");
    }
    if (t_output == nullptr || t_main == nullptr)
        return Usage("an output and a main stack are needed");

    capsule::Bytes t_inflated;
    capsule::Bytes t_bytes;
    for (uint32_t t_type : t_empty)
        capsule::AppendRecord(t_inflated, t_type, capsule::Bytes());
    if (!ReadFile(t_main, t_bytes))
        return fprintf(stderr, "capsule: cannot read %s\n", t_main), 1;
    capsule::AppendRecord(t_inflated, t_main_script ? capsule::kTypeMainScript : capsule::kTypeMainStack, t_bytes);
    for (const Stack &t_stack : t_stacks)
    {
        if (!ReadFile(t_stack.path, t_bytes))
            return fprintf(stderr, "capsule: cannot read %s\n", t_stack.path), 1;
        capsule::AppendRecord(t_inflated, t_stack.script ? capsule::kTypeScript : capsule::kTypeStack, t_bytes);
    }
    for (const char *t_module : t_modules)
    {
        if (!ReadFile(t_module, t_bytes))
            return fprintf(stderr, "capsule: cannot read %s\n", t_module), 1;
        capsule::AppendRecord(t_inflated, capsule::kTypeModule, t_bytes);
    }
    if (t_startup != nullptr)
    {
        if (!ReadFile(t_startup, t_bytes))
            return fprintf(stderr, "capsule: cannot read %s\n", t_startup), 1;
        capsule::AppendRecord(t_inflated, capsule::kTypeStartup, Terminated(t_bytes));
    }
    for (const char *t_mapping : t_mappings)
        capsule::AppendRecord(t_inflated, capsule::kTypeMapping,
                              Terminated(capsule::Bytes(t_mapping, t_mapping + strlen(t_mapping))));
    for (const char *t_external : t_externals)
        capsule::AppendRecord(t_inflated, capsule::kTypeExternal,
                              Terminated(capsule::Bytes(t_external, t_external + strlen(t_external))));
    capsule::AppendChecksumAndEnd(t_inflated);

    capsule::Bytes t_deflated;
    if (!capsule::Deflate(t_inflated, t_level, t_deflated))
        return fprintf(stderr, "capsule: compression failed\n"), 1;
    FILE *t_file = fopen(t_output, "wb");
    if (t_file == nullptr)
        return fprintf(stderr, "capsule: cannot write %s\n", t_output), 1;
    bool t_ok = fwrite(t_deflated.data(), 1, t_deflated.size(), t_file) == t_deflated.size();
    t_ok = fclose(t_file) == 0 && t_ok;
    if (!t_ok)
        return fprintf(stderr, "capsule: cannot write %s\n", t_output), 1;
    return 0;
}
