Scratch tables of the stock program, one block per table.
Each block is compiled into the program; this copy is written for reference only.

<tmphizli_hareket>
CREATE TABLE HizliHarket(
  DUDODENO VARCHAR(25),
  STOK_KODU VARCHAR(22),
  CINSI VARCHAR(80),
  ACIKLAMA1 VARCHAR(40),
  ISLEMYAPILAN VARCHAR(40),
  EVRAKNO VARCHAR(15),
  MIKTAR REAL,
  BIRIMI VARCHAR(30),
  FIYAT REAL,
  TUTAR REAL,
  ISKONTO REAL,
  KDV REAL,
  ISK_TUT REAL,
  KDV_TUT REAL,
  OZELNO VARCHAR(6),
  DRM SMALLINT,
  KRITIK SMALLINT
);
</tmphizli_hareket>

<tmpstokrapor>
CREATE TABLE bakiyerporu(
  REC_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  STOKKODU VARCHAR(25),
  STOKADI VARCHAR(80),
  DEVIRMIK REAL,
  DEVIRTUT REAL,
  GIREN REAL,
  CIKAN REAL,
  BAKIYE REAL,
  FIYAT REAL,
  GTOPLAM REAL,
  CTOPLAM REAL,
  GI_ORT_FIY REAL,
  CI_ORT_FIY REAL,
  KIRITIK REAL,
  BIRIMI VARCHAR(30),
  ACIKLAMA1 VARCHAR(40),
  FIYAT1 REAL,
  FIYAT2 REAL,
  FIYAT3 REAL,
  FIYAT4 REAL
);
</tmpstokrapor>

<tmpStok>
CREATE TABLE StokTMP(
  REC_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  STOK_KODU VARCHAR(22),
  DUDODENO VARCHAR(250),
  CINSI VARCHAR(80),
  BIRIMI VARCHAR(30),
  SINIFI VARCHAR(120),
  GRUBU VARCHAR(120),
  FIYAT1 REAL,
  FIYAT2 REAL,
  FIYAT3 REAL,
  FIYAT4 REAL,
  KDVOR REAL,
  MIKTAR REAL,
  DRM VARCHAR(40)
);
</tmpStok>

The company access table of the stock database (created by the schema, not from here).
<tmpusers2kblg>
CREATE TABLE IF NOT EXISTS users2kblg(
  rid INTEGER PRIMARY KEY AUTOINCREMENT,
  KOD VARCHAR(10) NOT NULL,
  UserID INTEGER NOT NULL
);
</tmpusers2kblg>
