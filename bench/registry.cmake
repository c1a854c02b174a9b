# The registry benchmark: reservations against 100,000 recorded batches on SQLite and on a
# PostgreSQL 15 of its own. Run bench/run-registry-bench.sh; not a test.
find_package(Qt5 REQUIRED COMPONENTS Sql)
add_executable(zentavo_registry_bench registrybench.cpp)
target_link_libraries(zentavo_registry_bench PRIVATE zentavo_registry zentavo_testsupport Qt5::Sql zentavo_warnings)
