!***********************************************************************
! KtSolveLinearEquation.f (Kinetra program file, copied into generated
! Fortran programs)
!
! CALL SOLVE(N, A, B, X) solves the N linear equations A X = B by
! Gaussian elimination with partial pivoting scaled by each equation's
! largest coefficient (the first row on ties).  A is overwritten (the
! program recomputes it before every solution); B is left unchanged.
! The matrix is singular when a pivot is not above 1.0D-14 times the
! largest coefficient of its equation as given, the rule of Kinetra's
! own runs.  A singular matrix, or a coefficient that is no finite
! number, leaves X not a number and says why in KTMSG (COMMON/KTFAIL/)
! unless an earlier failure is there, for the caller to report.  No
! statement is continued, so the file compiles as fixed and free form.
!***********************************************************************
      SUBROUTINE SOLVE(N, A, B, X)
      IMPLICIT DOUBLE PRECISION (A - H, O - Z)
      INTEGER N, I, J, K, IPIV
      CHARACTER*240 KTMSG
      COMMON/KTFAIL/ KTMSG
      DIMENSION A(N,N), B(N), X(N), S(N)
      DO 20 I = 1, N
        X(I) = B(I)
        S(I) = 0.0D0
        DO 10 J = 1, N
          IF( .NOT.(ABS(A(I,J)) .LE. HUGE(A(I,J))) ) GOTO 800
          IF( ABS(A(I,J)) .GT. S(I) ) S(I) = ABS(A(I,J))
10      CONTINUE
20    CONTINUE
      DO 70 K = 1, N
        IPIV = K
        BEST = -1.0D0
        DO 30 I = K, N
          RATIO = 0.0D0
          IF( S(I) .GT. 0.0D0 ) RATIO = ABS(A(I,K))/S(I)
          IF( RATIO .GT. BEST ) THEN
            BEST = RATIO
            IPIV = I
          ENDIF
30      CONTINUE
        IF( .NOT.(ABS(A(IPIV,K)) .GT. 1.0D-14*S(IPIV)) ) GOTO 900
        IF( IPIV .NE. K ) THEN
          DO 40 J = 1, N
            SWAP = A(K,J)
            A(K,J) = A(IPIV,J)
            A(IPIV,J) = SWAP
40        CONTINUE
          SWAP = X(K)
          X(K) = X(IPIV)
          X(IPIV) = SWAP
          SWAP = S(K)
          S(K) = S(IPIV)
          S(IPIV) = SWAP
        ENDIF
        DO 60 I = K + 1, N
          FACTOR = A(I,K)/A(K,K)
          IF( FACTOR .EQ. 0.0D0 ) GOTO 60
          X(I) = X(I) - FACTOR*X(K)
          DO 50 J = K + 1, N
            A(I,J) = A(I,J) - FACTOR*A(K,J)
50        CONTINUE
60      CONTINUE
70    CONTINUE
      DO 90 I = N, 1, -1
        SUM = X(I)
        DO 80 J = I + 1, N
          SUM = SUM - A(I,J)*X(J)
80      CONTINUE
        X(I) = SUM/A(I,I)
90    CONTINUE
      RETURN
! No solution: the unknowns get no finite value, and the reason is
! kept for the program to write into its output files.
800   IF( KTMSG .NE. ' ' ) GOTO 910
      KTMSG = 'a coefficient of the linear equations'
      KTMSG(LEN_TRIM(KTMSG)+1:) = ' is not a finite number'
      GOTO 910
900   IF( KTMSG .NE. ' ' ) GOTO 910
      KTMSG = 'the coefficient matrix of the linear equations'
      KTMSG(LEN_TRIM(KTMSG)+1:) = ' is singular'
910   ZERO = 0.0D0
      DO 920 I = 1, N
        X(I) = ZERO/ZERO
920   CONTINUE
      RETURN
      END
