// Linked into each of our programs: the version in the marked form that the installer's
// version reader finds in a file (see platform/FileVersion.h).
extern "C" {
extern const char g_szTastinoFileVersion[];
__attribute__((used)) const char g_szTastinoFileVersion[] =
    "@(#)TastinoFileVersion:" TASTINO_VERSION_STRING;
}
