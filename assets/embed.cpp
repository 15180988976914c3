// Turns built files into a C++ table of the files a fresh drive C: gets.
//
//   embed OUT.cpp NAME=PATH ...
//
// NAME is the DOS name the file gets on the drive; PATH the built file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool read_file(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A name is written into a C string literal, so it must not carry quotes,
// backslashes or control characters.
bool plain_name(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x21 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: embed OUT.cpp NAME=PATH ...\n");
        return 2;
    }
    std::ostringstream src;
    src << "// Made at build time by assets/embed from the shipped files.\n"
           "#include \"host/shipped_files.h\"\n\n"
           "namespace host {\nnamespace {\n\n";
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::size_t eq = arg.find('=');
        std::string name = eq == std::string::npos ? "" : arg.substr(0, eq);
        if (!plain_name(name)) {
            std::fprintf(stderr, "embed: bad entry \"%s\" (want NAME=PATH)\n", argv[i]);
            return 1;
        }
        std::string data;
        if (!read_file(arg.substr(eq + 1), &data)) {
            std::fprintf(stderr, "embed: cannot read %s\n", arg.substr(eq + 1).c_str());
            return 1;
        }
        // An empty file still needs one element: C++ has no empty arrays.
        src << "const unsigned char file" << names.size() << "[" << (data.empty() ? 1 : data.size())
            << "] = {";
        for (std::size_t k = 0; k < data.size(); ++k) {
            if (k % 24 == 0) src << "\n ";
            src << ' ' << unsigned(static_cast<unsigned char>(data[k])) << ',';
        }
        src << "\n};\nconstexpr unsigned long size" << names.size() << " = " << data.size()
            << "UL;\n\n";
        names.push_back(name);
    }
    src << "const ShippedFile table[] = {\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        src << "    {\"" << names[i] << "\", file" << i << ", size" << i << "},\n";
    if (names.empty()) src << "    {nullptr, nullptr, 0},\n";
    src << "};\n\n}  // namespace\n\n"
           "const ShippedFile* shipped_files(unsigned* count) {\n"
           "    *count = "
        << names.size()
        << ";\n"
           "    return table;\n"
           "}\n\n"
           "}  // namespace host\n";

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << src.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
