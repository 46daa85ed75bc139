#!/usr/bin/env bash
# The Windows packages of a release signed with a code-signing key. A
# throwaway certificate authority issues a code-signing certificate, and the
# packages are made with it, its password in a file (HEADLOSS_SIGN_*). The
# installer, the programs in the ZIP, and the programs and the uninstaller
# that the installer puts in place must carry SHA-256 signatures in the
# program's name that verify against that authority, and against no other;
# with its signature removed, each program must be the unsigned build's, byte
# for byte, and the ZIP's other files and all times must be the unsigned
# ZIP's. Each signature carries a time stamp from a time-stamp server of the
# same authority, run here. The password must be in no file the release
# leaves. SHA256SUMS carries a detached OpenPGP signature by a throwaway key
# that verifies, and fails on a changed file or a changed SHA256SUMS. Under Wine the signed installer installs silently, the signed
# batch tool computes, the signed window starts, and the silent uninstaller
# leaves no folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source tests/common/reference.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" \
    "${RELEASE_PACKAGES[@]}"
source tests/windows/wine.sh

# A signed release of the unsigned one, made into FOLDER: only the Windows
# pair is packed again, which signing changes.
make_signed_release() {
    scripts/dist.sh --output "$1" --from "$unsigned"
}

fail() {
    echo "FAIL $*" >&2
    exit 1
}

# The unsigned release, to compare with, and what its Windows packages were
# configured with.
source tests/package/release.sh
unsigned=$(release_folder)
unsigned_zip=$(echo "$unsigned"/*-win64.zip)
cpack_value() { sed -n "s/^set($1 \"\\(.*\\)\")$/\\1/p" build/package-windows/CPackConfig.cmake; }
app_name=$(cpack_value CPACK_NSIS_DISPLAY_NAME)
folder_name=$(cpack_value CPACK_PACKAGE_INSTALL_DIRECTORY)
programs=(pipe-head-loss.exe headloss.exe)

scratch=$(mktemp -d)
time_stamp_server=
cleanup() {
    [ -z "$time_stamp_server" ] || kill "$time_stamp_server" 2>/dev/null || true
    [ -z "${WINEPREFIX-}" ] || end_wine
    [ -z "${GNUPGHOME-}" ] || gpgconf --kill gpg-agent
    end_x_server
    rm -rf "$scratch"
}
trap cleanup EXIT

# Runs a command whose output matters only when it fails.
quietly() {
    "$@" >"$scratch/output" 2>&1 || { cat "$scratch/output" >&2; fail "$*"; }
}

# The throwaway authority, another that signs nothing here, the
# certificate of a time-stamp server and the code-signing certificate that
# the first issues, the latter's key in a PKCS#12 file under a random
# password that only a file of the owner's holds.
keys=$scratch/keys
mkdir "$keys"
cat >"$keys/openssl.cnf" <<'EOF'
[req]
distinguished_name = name
[name]
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[code_signing]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[time_stamping]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
[tsa]
default_tsa = time_stamp_server
[time_stamp_server]
serial = $ENV::THROWAWAY_KEYS/time-stamp.serial
signer_cert = $ENV::THROWAWAY_KEYS/time-stamp.pem
signer_key = $ENV::THROWAWAY_KEYS/time-stamp.key
certs = $ENV::THROWAWAY_KEYS/authority.pem
signer_digest = sha256
digests = sha256
default_policy = 1.2.3.4.1
ess_cert_id_alg = sha256
EOF
export THROWAWAY_KEYS=$keys
for authority in authority stranger; do
    quietly openssl req -x509 -newkey rsa:2048 -noenc -days 1 -subj "/CN=Throwaway $authority" \
        -config "$keys/openssl.cnf" -extensions authority -keyout "$keys/$authority.key" \
        -out "$keys/$authority.pem"
done
# Issues the certificate NAME with the extensions of the section EXTENSIONS.
issue() {
    quietly openssl req -new -newkey rsa:2048 -noenc -subj "/CN=$app_name test $1" \
        -config "$keys/openssl.cnf" -keyout "$keys/$1.key" -out "$keys/$1.csr"
    quietly openssl x509 -req -days 1 -in "$keys/$1.csr" -CA "$keys/authority.pem" \
        -CAkey "$keys/authority.key" -CAcreateserial -extfile "$keys/openssl.cnf" \
        -extensions "$2" -out "$keys/$1.pem"
}
issue signer code_signing
issue time-stamp time_stamping
echo 01 >"$keys/time-stamp.serial"
(umask 077 && openssl rand -hex 24 >"$keys/password")
chmod 600 "$keys/password"
quietly openssl pkcs12 -export -inkey "$keys/signer.key" -in "$keys/signer.pem" \
    -certfile "$keys/authority.pem" -passout "file:$keys/password" -out "$keys/signer.p12"
echo "ok   a throwaway certificate authority, its code-signing certificate and key, its time-stamp server's"

# The time-stamp server: openssl's answer to each request posted to it.
/usr/bin/python3 - "$keys/openssl.cnf" >"$scratch/time-stamp.port" <<'EOF' &
import http.server, subprocess, sys

class TimeStampServer(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        request = self.rfile.read(int(self.headers["Content-Length"]))
        reply = subprocess.run(["openssl", "ts", "-reply", "-config", sys.argv[1],
                                "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
                               input=request, capture_output=True, check=True).stdout
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass

server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampServer)
print(server.server_port, flush=True)
server.serve_forever()
EOF
time_stamp_server=$!
for _ in $(seq 100); do
    [ -s "$scratch/time-stamp.port" ] && break
    sleep 0.1
done
[ -s "$scratch/time-stamp.port" ] || fail "the time-stamp server did not start"

# A throwaway OpenPGP key for SHA256SUMS, in a keyring of the test's own;
# its public half alone, as a user imports it, to verify with.
export GNUPGHOME=$keys/gnupg
(umask 077 && mkdir "$GNUPGHOME")
quietly gpg --batch --passphrase '' --quick-gen-key "$app_name test <release@example.invalid>" \
    ed25519 sign 1d
openpgp_key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr:/ { print $10; exit }')
quietly gpg --batch --export --output "$keys/release-key.gpg" "$openpgp_key"
quietly gpg --batch --passphrase '' --quick-gen-key "Stranger <stranger@example.invalid>" ed25519 sign 1d
stranger=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr:/ { print $10 }' | tail -n 1)
quietly gpg --batch --export --output "$keys/stranger-key.gpg" "$stranger"
echo "ok   a throwaway OpenPGP key to sign SHA256SUMS with, and a stranger's"

export HEADLOSS_SIGN_OPENPGP=$openpgp_key
export HEADLOSS_SIGN_PKCS12=$keys/signer.p12
export HEADLOSS_SIGN_PASSWORD_FILE=$keys/password
export HEADLOSS_SIGN_TIMESTAMP_URL=http://127.0.0.1:$(cat "$scratch/time-stamp.port")
release=$scratch/release
make_signed_release "$release" >"$scratch/release.log" 2>&1 ||
    { cat "$scratch/release.log" >&2; fail "no signed release made"; }
installer=$(echo "$release"/*-win64.exe)
zip=$(echo "$release"/*-win64.zip)
{ [ -f "$installer" ] && [ -f "$zip" ]; } || fail "no installer and ZIP in the release: $installer $zip"
! grep -rqF "$(cat "$keys/password")" "$release" "$scratch/release.log" ||
    fail "the password is in the release's files or its log"
echo "ok   signed $(basename "$installer") ($(stat -c %s "$installer") bytes) and" \
    "$(basename "$zip") ($(stat -c %s "$zip") bytes); the password in none of their files"

# SHA256SUMS verifies against the release's public key, and against no
# other; a changed file fails its sum, and a changed SHA256SUMS its signature.
verify_sums() { gpgv --keyring "$1" "$2/SHA256SUMS.asc" "$2/SHA256SUMS" >/dev/null 2>&1; }
verify_sums "$keys/release-key.gpg" "$release" || fail "SHA256SUMS.asc does not verify"
(cd "$release" && sha256sum --check --quiet SHA256SUMS) || fail "the signed release is not whole"
! verify_sums "$keys/stranger-key.gpg" "$release" || fail "SHA256SUMS.asc verifies with a stranger's key"
tampered=$scratch/tampered
cp -r "$release" "$tampered"
deb=$(cd "$tampered" && echo pipe-head-loss_*_amd64.deb)
printf '\0' >>"$tampered/$deb"
! (cd "$tampered" && sha256sum --check --quiet SHA256SUMS >/dev/null 2>&1) || fail "a changed $deb passes SHA256SUMS"
sed -i "s/^[0-9a-f]*  $deb\$/$(sha256sum "$tampered/$deb" | cut -d' ' -f1)  $deb/" "$tampered/SHA256SUMS"
(cd "$tampered" && sha256sum --check --quiet SHA256SUMS) || fail "the changed SHA256SUMS is not the changed file's"
! verify_sums "$keys/release-key.gpg" "$tampered" || fail "a changed SHA256SUMS passes its signature"
echo "ok   SHA256SUMS.asc verifies with the release's key, not with a stranger's;" \
    "a changed $deb fails SHA256SUMS, a SHA256SUMS changed to match fails the signature"

# Signing changes the Windows pair and nothing else of the release: the
# same files, the others the same bytes.
names() { awk '{ print $2 }' "$1/SHA256SUMS"; }
diff <(names "$unsigned") <(names "$release") >&2 ||
    fail "the signed release holds other files than the unsigned one"
same=()
while read -r file; do
    case $file in *-win64.exe | *-win64.zip) continue ;; esac
    cmp "$unsigned/$file" "$release/$file" >&2 || fail "the signed release's $file is not the unsigned one's"
    same+=("$file")
done < <(names "$release")
echo "ok   the signed release's other files are the unsigned release's: ${same[*]}"

# A signature in the program's name, with SHA-256 and a time stamp, that
# verifies against the throwaway authority, and against no other.
check_signed() {
    local file=$1 what=$2 report
    report=$(osslsigncode verify -CAfile "$keys/authority.pem" -TSA-CAfile "$keys/authority.pem" \
        -in "$file" 2>&1) || fail "$what: no signature that verifies: $report"
    grep -q "^Timestamp Server Signature verification: ok" <<<"$report" ||
        fail "$what: no time stamp that verifies: $report"
    grep -q "^Message digest algorithm  : SHA256" <<<"$report" ||
        fail "$what: not signed with SHA-256: $report"
    grep -q "^	Text description: $app_name\$" <<<"$report" ||
        fail "$what: the signature does not name $app_name: $report"
    ! osslsigncode verify -CAfile "$keys/stranger.pem" -TSA-CAfile "$keys/authority.pem" \
        -in "$file" >/dev/null 2>&1 ||
        fail "$what: verifies against an authority that did not sign it"
}

# A signed program without its signature: the unsigned build's, byte for byte.
check_unsigned_is() {
    local signed=$1 unsigned=$2 what=$3
    rm -f "$scratch/removed.exe"
    quietly osslsigncode remove-signature -in "$signed" -out "$scratch/removed.exe"
    cmp "$scratch/removed.exe" "$unsigned" >&2 ||
        fail "$what without its signature differs from the unsigned build's"
}

check_signed "$installer" "the installer"
echo "ok   the installer signed, with a time stamp"

unzip -q "$zip" -d "$scratch/signed"
unzip -q "$unsigned_zip" -d "$scratch/unsigned"
top=$(basename "$zip" .zip)
for program in "${programs[@]}"; do
    check_signed "$scratch/signed/$top/$program" "the ZIP's $program"
    check_unsigned_is "$scratch/signed/$top/$program" "$scratch/unsigned/$top/$program" "the ZIP's $program"
done
# Signing left the other files, and every member's time and permissions, as
# they were: the ZIP's listing but for the sizes.
listing() {
    unzip -Z -T "$1" | sed -n 's/^\([-d]\S*\) .* \([0-9]\{8\}\.[0-9]\{6\}\) \(.*\)$/\1 \2 \3/p'
}
diff <(listing "$unsigned_zip") <(listing "$zip") >&2 ||
    fail "the signed ZIP's files, times or permissions differ from the unsigned ZIP's"
diff -r --exclude='*.exe' "$scratch/unsigned" "$scratch/signed" >&2 ||
    fail "the signed ZIP's other files differ from the unsigned ZIP's"
echo "ok   the ZIP's ${programs[*]} signed; without their signatures, the unsigned ZIP's;" \
    "its other files, times and permissions the same"

# Installed under Wine, silently, for the current user.
start_x_server "$scratch" || fail "Xvfb did not start"
use_wine_prefix "$scratch/wine"
"$WINE" "$installer" /S /CurrentUser || fail "the signed installer: exit code $?"
wait_for_wine || fail "Wine's programs still running after 120 s"
folder="$(windows_variable LOCALAPPDATA)\\Programs\\$folder_name"
installed=$(unix_path "$folder")
[ -d "$installed" ] || fail "nothing installed in $folder"
for program in "${programs[@]}"; do
    check_signed "$installed/$program" "the installed $program"
    check_unsigned_is "$installed/$program" "$scratch/unsigned/$top/$program" "the installed $program"
done
check_signed "$installed/uninstall.exe" "the installed uninstaller"
echo "ok   installed in $folder: ${programs[*]} and uninstall.exe signed;" \
    "the programs without their signatures the unsigned build's"

quietly "$WINE" "$installed/headloss.exe" --version
result=$(printf '%s\n' "$reference_row" | "$WINE" "$installed/headloss.exe")
[ "$result" = "$reference_result" ] || fail "the installed, signed headloss.exe: $result"
"$WINE" "$installed/pipe-head-loss.exe" &
window_pid=$!
wait_for_window pipe-head-loss.exe || fail "the installed, signed pipe-head-loss.exe: no window within 120 s"
kill "$window_pid"
wait "$window_pid" || true
wait_for_wine || fail "Wine's programs still running after 120 s"
echo "ok   the signed headloss.exe computes, the signed pipe-head-loss.exe shows its window"

"$WINE" "$folder\\uninstall.exe" /S || fail "the signed uninstaller: exit code $?"
wait_for_wine || fail "Wine's programs still running after 120 s"
[ ! -e "$installed" ] || fail "$folder is there after uninstalling: $(find "$installed")"
echo "ok   the signed uninstaller removed $folder"
