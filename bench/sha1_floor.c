/* The floor for verify: N threads take the files given one after another, read each whole in
 * 1 MiB reads and make its SHA-1 with OpenSSL, as verify does, and nothing else. Prints the
 * seconds it took.
 *   sha1_floor THREADS FILE... */
#include <fcntl.h>
#include <openssl/evp.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static char** files;
static int file_count;
static atomic_int next_file;

static void* hash_files(void* unused) {
    (void)unused;
    unsigned char* buffer = malloc(1 << 20);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    for (int i; (i = atomic_fetch_add(&next_file, 1)) < file_count;) {
        const int fd = open(files[i], O_RDONLY);
        if (fd < 0) continue;
        EVP_DigestInit_ex(context, EVP_sha1(), NULL);
        for (ssize_t got; (got = read(fd, buffer, 1 << 20)) > 0;) EVP_DigestUpdate(context, buffer, (size_t)got);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        close(fd);
    }
    EVP_MD_CTX_free(context);
    free(buffer);
    return NULL;
}

int main(int argc, char** argv) {
    if (argc < 3 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: sha1_floor THREADS FILE...\n");
        return 2;
    }
    const int threads = atoi(argv[1]);
    files = argv + 2;
    file_count = argc - 2;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pthread_t pool[64];
    for (int t = 0; t < threads && t < 64; ++t) pthread_create(&pool[t], NULL, hash_files, NULL);
    for (int t = 0; t < threads && t < 64; ++t) pthread_join(pool[t], NULL);
    clock_gettime(CLOCK_MONOTONIC, &end);
    printf("%.6f\n", (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9);
    return 0;
}
