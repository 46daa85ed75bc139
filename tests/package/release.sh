# The tests' release of the last commit: build/dist as scripts/dist.sh makes
# it without a signing key, made first when the folder holds none or one of
# another commit (its source archive's). Sourced by the tests of a release.
release_folder() {
    local folder=build/dist archive commit
    archive=$(echo "$folder"/pipe-head-loss-*.tar.gz)
    if [ -f "$archive" ] && [ -f "$folder/SHA256SUMS" ]; then
        commit=$(gzip -dc "$archive" | git get-tar-commit-id || true)
    fi
    if [ "${commit-}" != "$(git rev-parse HEAD)" ]; then
        env -u HEADLOSS_SIGN_PKCS12 scripts/dist.sh --output "$folder" >&2
    else
        scripts/check-notices.py --release "$folder" >&2
    fi
    echo "$folder"
}
