#include "firebird/fb_connection.h"

#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "firebird/sql_script.h"
#include "platform/utf8_character_type.h"
#include "platform/utf8_path.h"

namespace paytrans {

namespace {

constexpr const char* kCharSet = "WIN1251";
constexpr unsigned kDialect = 3;
constexpr int kPageSize = 8192;

// A parameter block built through the library's builder, disposed after use.
class Dpb {
 public:
  explicit Dpb(FbStatus& status)
      : status_(status),
        builder_(FbMaster()->getUtilInterface()->getXpbBuilder(&status_, Firebird::IXpbBuilder::DPB, nullptr, 0)) {}
  ~Dpb() { builder_->dispose(); }
  Dpb(const Dpb&) = delete;
  Dpb& operator=(const Dpb&) = delete;

  Dpb& Text(unsigned char tag, const std::string& value) {
    builder_->insertString(&status_, tag, value.c_str());
    return *this;
  }
  Dpb& Tag(unsigned char tag) {
    builder_->insertTag(&status_, tag);
    return *this;
  }
  Dpb& Int(unsigned char tag, int value) {
    builder_->insertInt(&status_, tag, value);
    return *this;
  }
  unsigned Length() { return builder_->getBufferLength(&status_); }
  const unsigned char* Buffer() { return builder_->getBuffer(&status_); }

 private:
  FbStatus& status_;
  Firebird::IXpbBuilder* builder_;
};

// The parameters every attachment starts with: the connection's character
// set, the login, and that the file name and the login's texts are UTF-8,
// as paytrans holds them (without that the client reads them in the system's
// character set: the ANSI code page on Windows, LC_CTYPE's set on POSIX, and
// a Cyrillic folder is not found).
void StartDpb(Dpb& dpb, const std::string& user) {
  UseUtf8CharacterType();
  dpb.Tag(isc_dpb_utf8_filename).Text(isc_dpb_lc_ctype, kCharSet).Text(isc_dpb_user_name, user);
}

}  // namespace

FbConnection::FbConnection(Token, FbRef<Firebird::IProvider> provider, FbRef<Firebird::IAttachment> attachment)
    : provider_(std::move(provider)), attachment_(std::move(attachment)) {}

std::unique_ptr<FbConnection> FbConnection::Open(const ConnectionParams& params) {
  auto connection = FbCall([&] {
    FbStatus status;
    FbRef<Firebird::IProvider> provider(FbMaster()->getDispatcher());
    Dpb dpb(status);
    StartDpb(dpb, params.user);
    // Always pass a password, even an empty one, so that the library never
    // falls back on ISC_PASSWORD from the environment.
    dpb.Text(isc_dpb_password, params.password);
    if (params.connectTimeout > 0) dpb.Int(isc_dpb_connect_timeout, params.connectTimeout);
    FbRef<Firebird::IAttachment> attachment(
        provider->attachDatabase(&status, params.database.c_str(), dpb.Length(), dpb.Buffer()));
    return std::make_unique<FbConnection>(Token{}, std::move(provider), std::move(attachment));
  });
  connection->database_ = params.database;
  return connection;
}

void FbConnection::CreateDatabase(const std::filesystem::path& file, const std::string& user, bool forcedWrites) {
  FbCall([&] {
    FbStatus status;
    FbRef<Firebird::IProvider> provider(FbMaster()->getDispatcher());
    Dpb dpb(status);
    StartDpb(dpb, user);
    dpb.Text(isc_dpb_set_db_charset, kCharSet)
        .Int(isc_dpb_sql_dialect, kDialect)
        .Int(isc_dpb_page_size, kPageSize)
        .Int(isc_dpb_force_write, forcedWrites ? 1 : 0);
    FbRef<Firebird::IAttachment> attachment(
        provider->createDatabase(&status, Utf8FromPath(file).c_str(), dpb.Length(), dpb.Buffer()));
    attachment->detach(&status);
    attachment.Forget();
  });
}

FbConnection::~FbConnection() {
  try {
    FbStatus status;
    attachment_->detach(&status);
    attachment_.Forget();
  } catch (const Firebird::FbException&) {
    // Nothing useful can be done about a failed detach; release drops it.
  }
}

void FbConnection::ExecuteScript(const std::string& sql) {
  FbTransaction transaction(*this, TransactionKind::kWriteNoWait);
  FbCall([&] {
    FbStatus status;
    for (const std::string& text : SplitSqlScript(FbSqlText(sql))) {
      FbRef<Firebird::IStatement> statement(
          attachment_->prepare(&status, transaction.Handle(), 0, text.c_str(), kDialect, 0));
      const unsigned type = statement->getType(&status);
      statement->execute(&status, transaction.Handle(), nullptr, nullptr, nullptr, nullptr);
      statement->free(&status);
      statement.Forget();
      // The engine applies DDL at commit; later statements may depend on it.
      if (type == isc_info_sql_stmt_ddl) transaction.Handle()->commitRetaining(&status);
    }
  });
  transaction.Commit();
}

bool FbConnection::TableExists(const std::string& table) {
  FbTransaction transaction(*this, TransactionKind::kReadSnapshot);
  FbStatement statement(*this, transaction,
                        "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = CAST(? AS VARCHAR(63))");
  return statement.FetchFirst({Value(table)}).has_value();
}

void FbConnection::CheckTable(const std::string& table) {
  FbTransaction transaction(*this, TransactionKind::kReadSnapshot);
  FbStatement statement(*this, transaction, "SELECT * FROM " + table);
}

}  // namespace paytrans
