/* The floor for listing a collection: read the directory, test each name against the SNES
 * patterns, and for each match open the file, make the reads that the header probes and the
 * record need (one 32-byte read per probe, the record lying in the probe that matched) and
 * close it. With "whole" as the second argument it reads every matching file whole instead. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static int snes_name(const char* name) {
    const char* dot = strrchr(name, '.');
    if (!dot) return 1;
    static const char* extensions[] = {".smc", ".sfc", ".swc", ".fig", ".1", ".058"};
    for (size_t i = 0; i < sizeof extensions / sizeof *extensions; ++i)
        if (strcasecmp(dot, extensions[i]) == 0) return 1;
    return 0;
}

static long probe(int fd) {
    static const long positions[] = {0x81C0, 0x101C0, 0x7FC0, 0xFFC0};
    unsigned char block[32];
    for (int i = 0; i < 4; ++i) {
        memset(block, 0, sizeof block);
        if (pread(fd, block, sizeof block, positions[i]) < 0) return -1;
        if (((block[28] << 8 | block[29]) ^ (block[30] << 8 | block[31])) == 0xFFFF) return i;
    }
    return 4;
}

static long whole_read(int fd) {
    static char buffer[1 << 20];
    long total = 0;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) total += n;
    return total;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int whole = argc > 2 && strcmp(argv[2], "whole") == 0;
    DIR* dir = opendir(argv[1]);
    if (!dir) return 1;
    char path[4096];
    long files = 0, sum = 0;
    for (struct dirent* entry; (entry = readdir(dir));) {
        if (entry->d_name[0] == '.' || entry->d_type != DT_REG || !snes_name(entry->d_name)) continue;
        snprintf(path, sizeof path, "%s/%s", argv[1], entry->d_name);
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        sum += whole ? whole_read(fd) : probe(fd);
        close(fd);
        ++files;
    }
    closedir(dir);
    printf("%ld files (%ld)\n", files, sum);
    return 0;
}
