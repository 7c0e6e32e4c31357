/*
 * replay.cpp --
 *
 *	The regression run of a fuzz target without the fuzzing engine:
 *	runs the target once on every file of the corpus directories given
 *	and writes "PASSED FAILED" to the counts file. A crash leaves no
 *	counts file, which the test summary counts as a failure.
 *
 *	usage: replay COUNTS-FILE DIRECTORY...
 */

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz.h"

static int
CompareNames(const void *a, const void *b)
{
    return strcmp(*(char *const *) a, *(char *const *) b);
}

/* Runs the target on one file; returns 0 when it could not be read. */

static int
RunFile(const char *path)
{
    FILE *f = fopen(path, "rb");
    long size;
    uint8_t *data;
    int ok;

    if (f == NULL) {
	return 0;
    }
    ok = fseek(f, 0, SEEK_END) == 0 && (size = ftell(f)) >= 0
	    && fseek(f, 0, SEEK_SET) == 0;
    if (!ok) {
	fclose(f);
	return 0;
    }
    data = (uint8_t *) malloc((size_t) size + 1);
    ok = fread(data, 1, (size_t) size, f) == (size_t) size;
    fclose(f);
    if (ok) {
	fprintf(stderr, "running %s\n", path);
	LLVMFuzzerTestOneInput(data, (size_t) size);
    }
    free(data);
    return ok;
}

int
main(int argc, char **argv)
{
    int passed = 0, failed = 0;
    FILE *counts;

    if (argc < 3) {
	fprintf(stderr, "usage: %s counts-file directory...\n", argv[0]);
	return 2;
    }
    remove(argv[1]);
    for (int i = 2; i < argc; i++) {
	DIR *dir = opendir(argv[i]);
	struct dirent *ent;
	char **names = NULL;
	int n = 0;

	if (dir == NULL) {
	    fprintf(stderr, "cannot open %s\n", argv[i]);
	    failed++;
	    continue;
	}
	while ((ent = readdir(dir)) != NULL) {
	    if (ent->d_name[0] == '.') {
		continue;
	    }
	    names = (char **) realloc(names, (n + 1) * sizeof(char *));
	    names[n++] = strdup(ent->d_name);
	}
	closedir(dir);
	qsort(names, n, sizeof(char *), CompareNames);
	for (int j = 0; j < n; j++) {
	    char path[4096];

	    snprintf(path, sizeof(path), "%s/%s", argv[i], names[j]);
	    if (RunFile(path)) {
		passed++;
	    } else {
		fprintf(stderr, "cannot read %s\n", path);
		failed++;
	    }
	    free(names[j]);
	}
	free(names);
    }
    counts = fopen(argv[1], "w");
    if (counts == NULL) {
	return 2;
    }
    fprintf(counts, "%d %d\n", passed, failed);
    fclose(counts);
    printf("%d inputs ran, %d failed\n", passed, failed);
    return failed != 0;
}
