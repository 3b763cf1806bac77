/* The time from starting a program to its first window being mapped on the X display named by
 * DISPLAY (viewable: the server runs no window manager), in seconds; the program is then ended.
 *   time_to_window PROGRAM [ARGUMENT]... */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds_since(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: time_to_window PROGRAM [ARGUMENT]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "time_to_window: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1;
    /* A bound: a program that shows nothing within 30 seconds is a failure, not a hang. */
    while (mapped < 0 && seconds_since(&start) < 30) {
        if (!XPending(display)) {
            if (waitpid(child, NULL, WNOHANG) == child) break;
            usleep(200);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) mapped = seconds_since(&start);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    if (mapped < 0) {
        fprintf(stderr, "time_to_window: %s showed no window\n", argv[1]);
        return 1;
    }
    printf("%.6f\n", mapped);
    return 0;
}
