/* The floor for listing a collection: read the directory, test each name against the SNES
 * patterns, and for each match open the file, take its type (fstat), make the reads that the
 * header probes and the record need (one 32-byte read per probe, the record lying in the probe
 * that matched) and close it.
 *   floor DIR            one file after another (the sequential floor)
 *   floor DIR threads N  the same calls spread over N threads (the parallel floor)
 *   floor DIR whole      reads every matching file whole instead */
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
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
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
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

static const char* directory;
static char** names;
static long name_count;
static atomic_long next_name;
static atomic_long probe_sum;

static long visit(const char* name, int whole) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", directory, name);
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    const long result = whole ? whole_read(fd) : probe(fd);
    close(fd);
    return result;
}

static void* reader(void* unused) {
    (void)unused;
    for (long i; (i = atomic_fetch_add(&next_name, 1)) < name_count;) atomic_fetch_add(&probe_sum, visit(names[i], 0));
    return NULL;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    directory = argv[1];
    const int whole = argc > 2 && strcmp(argv[2], "whole") == 0;
    const long threads = argc > 3 && strcmp(argv[2], "threads") == 0 ? atol(argv[3]) : 0;
    DIR* dir = opendir(directory);
    if (!dir) return 1;
    long files = 0, sum = 0, capacity = 0;
    for (struct dirent* entry; (entry = readdir(dir));) {
        if (entry->d_name[0] == '.' || entry->d_type != DT_REG || !snes_name(entry->d_name)) continue;
        ++files;
        if (threads == 0) {
            sum += visit(entry->d_name, whole);
            continue;
        }
        if (name_count == capacity) names = realloc(names, sizeof *names * (size_t)(capacity = capacity * 2 + 1024));
        names[name_count++] = strdup(entry->d_name);
    }
    closedir(dir);
    if (threads > 0) {
        pthread_t pool[256];
        const long count = threads > 256 ? 256 : threads;
        for (long t = 0; t < count; ++t) pthread_create(&pool[t], NULL, reader, NULL);
        for (long t = 0; t < count; ++t) pthread_join(pool[t], NULL);
        sum = atomic_load(&probe_sum);
    }
    printf("%ld files (%ld)\n", files, sum);
    return 0;
}
