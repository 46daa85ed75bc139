# Run by CPack on the finished package: CPack writes the three members of the
# .deb's ar archive (debian-binary, control.tar.gz, data.tar.gz) as files
# under the umask and copies their modes into the archive's headers. dpkg
# reads no mode there; setting each to 0644 keeps the package the same bytes
# under any umask. Perl is Essential in Debian.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND perl -0777 -pi -e [=[
      my $at = 8;                                  # after "!<arch>\n"
      while ($at + 60 <= length) {
          substr($_, $at + 40, 8) = sprintf("%-8s", "100644");
          $at += 60 + substr($_, $at + 48, 10);
          $at += $at % 2;                          # members start at even offsets
      }
    ]=] ${package}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
