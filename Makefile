# The two entry points; the scripts do the work.
.PHONY: demo test build bench format check-sanitize check-clang fuzz

demo:
	scripts/demo.sh

test:
	scripts/test.sh

build:
	scripts/deps.sh
	scripts/build.sh

bench: build
	bench/run.sh

format:
	scripts/format.sh

check-sanitize:
	scripts/check-sanitize.sh

check-clang:
	scripts/check-clang.sh

fuzz:
	scripts/fuzz.sh
